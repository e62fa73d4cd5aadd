#!/usr/bin/env bash
# Installs what the benchmark needs (GNU time, gerbv for its comparison row),
# builds in Release and runs bench/run.py with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
need=()
for pkg in time gerbv; do dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg"); done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target plotvex
exec python3 bench/run.py "$@"
