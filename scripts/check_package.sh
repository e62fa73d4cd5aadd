#!/usr/bin/env bash
# Builds the Debian package of a build folder (default build/) and checks it:
# its name, its fields, the files it holds, and that the program it ships,
# unpacked into a scratch folder, converts the shipped sample board to the
# same bytes as the build's own program, in both modes (the script,
# PLVNOTES.SCR, the .WHL table and the screen, dates masked).
#
#     scripts/check_package.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

fail() {
  echo "check_package: $*" >&2
  exit 1
}

[ -f "$build/CMakeCache.txt" ] || fail "no CMake build in $build (run ./scripts/test.sh first)"
cmake --build "$build" -j"$(nproc)" --target package >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$build/plotvex_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb after building the package target"
echo "$deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The fields: name, version, and no libraries to depend on: the program is
# linked statically, so dpkg-shlibdeps finds none.
[ "$(dpkg-deb -f "$deb" Package)" = plotvex ] || fail "the package is not named plotvex"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: ${depends:-(none)}"
[ -z "$depends" ] || fail "the static program should depend on nothing: '$depends'"

# The files, and nothing else.
dpkg-deb -c "$deb" | tee "$scratch/listing"
awk '$1 !~ /^d/ { print $1, $6 }' "$scratch/listing" | sort >"$scratch/files"
sort >"$scratch/expected" <<'EOF'
-rwxr-xr-x ./usr/bin/plotvex
-rw-r--r-- ./usr/share/doc/plotvex/README.md
-rw-r--r-- ./usr/share/doc/plotvex/copyright
-rw-r--r-- ./usr/share/man/man1/plotvex.1.gz
EOF
diff -u "$scratch/expected" "$scratch/files" || fail "the package holds other files than these"
if awk '{ print $2 }' "$scratch/listing" | grep -v '^root/root$'; then
  fail "files not owned by root"
fi

dpkg-deb -x "$deb" "$scratch/root"
cmp LICENSE "$scratch/root/usr/share/doc/plotvex/copyright" || fail "copyright is not LICENSE"
cmp README.md "$scratch/root/usr/share/doc/plotvex/README.md" || fail "README.md differs"
gzip -dc "$scratch/root/usr/share/man/man1/plotvex.1.gz" | cmp - docs/plotvex.1 || fail "the manual page differs"

# The shipped program against the build's: the same version line, and the
# same files and screen from the sample in both modes.
packaged="$scratch/root/usr/bin/plotvex"
built=$(realpath "$build/plotvex")
! readelf -d "$packaged" | grep -q NEEDED || fail "the shipped program loads shared libraries"
[ "$("$packaged" --version)" = "$("$built" --version)" ] || fail "--version differs"
mask_dates() {
  sed -E 's/[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{2,4}/DATE/g; s/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?/TIME/g' "$1"
}
# Both programs convert the sample in a folder of their own. The script
# holds the day's date: a pair that runs across midnight differs, so a pair
# that differs runs once more before it counts.
convert_pair() {
  local mode=$1 program folder status
  local options=()
  [ "$mode" = exact ] && options=(--exact)
  for program in packaged built; do
    folder="$scratch/$mode-$program"
    rm -rf "$folder"
    mkdir -p "$folder"
    cp examples/BOARD.GBR "$folder/"
    status=0
    (cd "$folder" && "${!program}" "${options[@]}" BOARD.GBR 1 16 </dev/null >screen.txt 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "$program plotvex ended with status $status in $mode mode"
    mask_dates "$folder/screen.txt" >"$folder/screen.masked"
    rm "$folder/screen.txt"
  done
  for file in BOARD.SCR PLVNOTES.SCR BOARD.WHL; do
    [ -f "$scratch/$mode-built/$file" ] || fail "no $file in $mode mode"
  done
}
for mode in default exact; do
  convert_pair "$mode"
  if ! diff -r "$scratch/$mode-built" "$scratch/$mode-packaged" >/dev/null; then
    convert_pair "$mode"
    diff -r "$scratch/$mode-built" "$scratch/$mode-packaged" ||
      fail "the packaged program converts the sample differently in $mode mode"
  fi
  echo "$mode mode: the packaged program writes the same $(ls "$scratch/$mode-built" | tr '\n' ' ')"
done
echo "check_package: $deb is sound"
