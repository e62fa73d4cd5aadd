#!/usr/bin/env bash
# Builds in Release and converts the shipped sample board into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target plotvex
mkdir -p out
cp examples/BOARD.GBR out/
(cd out && ../build/plotvex BOARD.GBR 1 16 </dev/null)
echo
echo "Written: out/BOARD.SCR (the EAGLE script), out/BOARD.WHL, out/PLVNOTES.SCR"
