#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for 64-bit Windows 10 and 11 with Debian's MinGW-w64, and
# what a Windows user downloads:
#   build-windows/tamsor-quiz-VERSION-windows.zip    tamsor-quiz.exe, the example
#                                                   main.tmz, a read-me, and
#                                                   quiz-check.exe for teachers
#   build-windows/tamsor-quiz-VERSION-windows-installer.exe     an installer (NSIS)
# The tests are built beside the program: `scripts/test-windows.sh` runs them
# under Wine.
#
#   scripts/build-windows.sh           all of it; the first run on a machine
#                                      builds Qt for Windows (about 35 minutes,
#                                      scripts/build-cross-qt.sh), later runs reuse it
#   scripts/build-windows.sh --rules   only the quiz rules, quiz-check.exe and their tests, which
#                                      need no Qt (build-windows/rules)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh windows
toolchain="$PWD/packaging/windows/mingw-w64.cmake"
jobs=2

if [ "${1:-}" = --rules ]; then
  cmake -S . -B build-windows/rules -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DQUIZ_GUI=OFF >/dev/null
  cmake --build build-windows/rules --parallel "$jobs"
  exit 0
fi

qt="$(scripts/build-cross-qt.sh | tail -n 1)"

# The picture baker runs while building: the build machine's own build of it.
cmake -S . -B build-windows/host -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-windows/host --target quiz-bake-pictures --parallel "$jobs"

cmake -S . -B build-windows/program -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DQUIZ_CROSS_QT="$qt" \
      -DQUIZ_HOST_BAKE_PICTURES="$PWD/build-windows/host/res/quiz-bake-pictures" >/dev/null
cmake --build build-windows/program --parallel "$jobs"

version="$(sed -n 's/^project(tamsor-quiz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
# Qt's set-up puts every program of a Windows build in the build folder's top.
for program in tamsor-quiz quiz-check; do
  x86_64-w64-mingw32-strip -o "build-windows/$program.exe" "build-windows/program/$program.exe"
done

# The zip: the program beside a quiz, as a teacher hands it out.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
folder="$stage/tamsor-quiz-$version"
mkdir -p "$folder"
cp build-windows/tamsor-quiz.exe build-windows/quiz-check.exe examples/main.tmz "$folder/"
# Notepad reads UTF-8 by its byte-order mark; lines end in CR LF.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' packaging/windows/README.bg.txt; } >"$folder/ПРОЧЕТИ.txt"
zip_file="$PWD/build-windows/tamsor-quiz-$version-windows.zip"
rm -f "$zip_file"
(cd "$stage" && TZ=UTC find "tamsor-quiz-$version" -exec touch -d 2000-01-01 {} + &&
 zip -q -X -r "$zip_file" "tamsor-quiz-$version")

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPROGRAM="$PWD/build-windows/tamsor-quiz.exe" \
         -DEXAMPLE="$PWD/examples/main.tmz" -DREADME="$folder/ПРОЧЕТИ.txt" \
         -DOUTFILE="$PWD/build-windows/tamsor-quiz-$version-windows-installer.exe" packaging/windows/installer.nsi
ls -l "$zip_file" "build-windows/tamsor-quiz-$version-windows-installer.exe"
