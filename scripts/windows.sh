#!/usr/bin/env bash
# Cross-builds plotvex.exe for 64-bit Windows (one static file) into build-win/.
# With --test, also runs every end-to-end case against it under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
for pkg in g++-mingw-w64-x86-64-posix cmake make; do dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg"); done
if [ "${1:-}" = "--test" ]; then
  for pkg in wine64 wine libgtest-dev g++; do dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg"); done
fi
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DPLOTVEX_TESTS=OFF
cmake --build build-win -j"$(nproc)" --target plotvex
echo "Built build-win/plotvex.exe"
if [ "${1:-}" = "--test" ]; then
  export WINEDEBUG=-all
  wine build-win/plotvex.exe --version >/dev/null 2>&1 || true  # the first start sets wine up
  cmake -S . -B build-wintest -DCMAKE_BUILD_TYPE=Release -DPLOTVEX_WINDOWS_EXE="$PWD/build-win/plotvex.exe"
  cmake --build build-wintest -j"$(nproc)" --target case_runner plotvex
  ctest --test-dir build-wintest -R '^win\.' --output-on-failure -j"$(nproc)"
fi
