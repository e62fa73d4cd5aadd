#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when they are missing.
set -euo pipefail
need=()
# gerbv and the Python modules are the picture judge's (tests/picture/); dpkg-dev
# and file make the Debian package (dpkg-shlibdeps works out its dependencies);
# librsvg2-bin renders the board preview in its test.
for pkg in cmake g++ make libgtest-dev groff-base python3 gerbv python3-numpy python3-pil python3-cairo \
  dpkg-dev file librsvg2-bin; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi
