#!/usr/bin/env bash
# Builds a libFuzzer target, gathers its seeds in a work folder outside the
# repository and fuzzes for the given number of seconds with the Gerber
# dictionary, under the address and undefined-behaviour sanitizers.
#
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer flags...]
#
# Settings from the environment (defaults in brackets):
#   PLOTVEX_FUZZ_TARGET   fuzz_exact or fuzz_conversion [fuzz_exact]
#   PLOTVEX_FUZZ_WORK     the work folder [${TMPDIR:-/tmp}/plotvex-fuzz]
#   PLOTVEX_FUZZ_WORKERS  fuzzing processes at once [6]
#   PLOTVEX_FUZZ_MAX_LEN  the longest input in bytes [65536]; a smaller one runs
#                         faster (longer seeds are cut to it)
#   PLOTVEX_FIXTURES      the shared fixtures [../shared/fixtures beside the checkout,
#                         else /work/shared/fixtures]
#
# The work folder keeps corpus/ (grown from run to run), seeds/ (gathered
# afresh each run: the exact-mode case inputs, every fixture under 64 KB of
# real/ and modern/, and slow/regions-13k.gbr), artifacts/ (crashes, timeouts,
# out-of-memory inputs) and fuzz.log. The fixtures are read where they are
# and copied only there, never into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds=${1:-600}
shift || true
target=${PLOTVEX_FUZZ_TARGET:-fuzz_exact}
work=${PLOTVEX_FUZZ_WORK:-${TMPDIR:-/tmp}/plotvex-fuzz}
workers=${PLOTVEX_FUZZ_WORKERS:-6}
max_len=${PLOTVEX_FUZZ_MAX_LEN:-65536}
fixtures=${PLOTVEX_FIXTURES:-}
if [ -z "$fixtures" ]; then
  if [ -d "$repo/../shared/fixtures" ]; then fixtures=$repo/../shared/fixtures; else fixtures=/work/shared/fixtures; fi
fi
case "$work" in
  "$repo" | "$repo"/*) echo "fuzz.sh: the work folder must lie outside the repository" >&2; exit 2 ;;
esac

need=()
for pkg in clang libclang-rt-14-dev; do dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg"); done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPLOTVEX_FUZZ=ON -DPLOTVEX_TESTS=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j"$workers"

mkdir -p "$work/corpus" "$work/artifacts"
rm -rf "$work/seeds"
mkdir -p "$work/seeds"
# Each seed is named after where it came from, with "/" as "_".
seed() { cp "$1" "$work/seeds/${2//\//_}"; }
if [ "$target" = fuzz_exact ]; then cases=tests/cases/exact-*/in/*; else cases=tests/cases/*/in/*; fi
for f in $cases; do
  [ -f "$f" ] && seed "$f" "case_${f#tests/cases/}"
done
if [ -d "$fixtures" ]; then
  for kind in real modern; do
    [ -d "$fixtures/$kind" ] || continue
    while IFS= read -r -d '' f; do
      seed "$f" "${f#"$fixtures"/}"
    done < <(find "$fixtures/$kind" -type f -size -64k ! -name '*.md' ! -name '*.tsv' -print0)
  done
  [ -f "$fixtures/slow/regions-13k.gbr" ] && seed "$fixtures/slow/regions-13k.gbr" slow_regions-13k.gbr
else
  echo "fuzz.sh: no fixtures at $fixtures; seeding from the test cases alone" >&2
fi
echo "fuzz.sh: $(ls "$work/seeds" | wc -l) seeds, $(ls "$work/corpus" | wc -l) corpus inputs in $work" >&2

# The run uses copies of the target and the dictionary, so that a rebuild or a
# checkout while it runs changes nothing under it.
cp "build-fuzz/$target" "$work/$target.new" && mv -f "$work/$target.new" "$work/$target"
cp tests/fuzz/gerber.dict "$work/gerber.dict"

# Fork mode goes on past a crash, a timeout or an out-of-memory run and keeps
# each such input in artifacts/; the first corpus folder takes what is new.
# The entropic schedule is off: its feature bookkeeping took over half of
# each run here (a conversion touches tens of thousands of features), and
# without it the same processes ran 40 % more inputs and found more coverage.
cd "$work"
"./$target" \
  -fork="$workers" -entropic=0 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=5 -rss_limit_mb=2048 \
  -dict=gerber.dict -artifact_prefix="$work/artifacts/" \
  -print_funcs=0 -print_final_stats=1 "$@" corpus seeds 2>&1 | tee -a "$work/fuzz.log"
