#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages into build-package/ with Debian's build flags:
# tamsor-quiz, and tamsor-quiz-dbgsym with its debug symbols. Checks them with
# lintian: no error, no warning, no missing hardening.
#   scripts/package.sh           build and check
#   scripts/package.sh --twice   also build again from a copy of the sources in
#                                another folder, under umask 077, and check
#                                that both builds give the same packages, byte
#                                for byte
#   scripts/package.sh --try     also install it on this machine (apt-get, as
#                                root or through sudo), take the example quiz
#                                with the installed program under Xvfb and
#                                open quizzes with the desktop's tools
set -euo pipefail
cd "$(dirname "$0")/.."

twice=false
try=false
for option in "$@"; do
  case "$option" in
    --twice) twice=true ;;
    --try) try=true ;;
    *) echo "usage: $0 [--twice] [--try]" >&2; exit 2 ;;
  esac
done

scripts/deps.sh package

# Every time stamp in the packages is the changelog's last entry's, so that
# the same sources give the same packages.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)"
export SOURCE_DATE_EPOCH

# CPack's debug symbols package (a .ddeb) lists its files in md5sums by the
# absolute paths of the build folder, marks them executable and has no
# documentation. Rebuilt as Debian's tools make one: md5sums of the package's
# own paths, the .debug files not executable, and its documentation folder a
# link to tamsor-quiz's, with which it always comes.
redo_debug_package() {  # redo_debug_package DDEB: writes the .deb beside it
  local ddeb="$1"
  local tree
  tree="$(mktemp -d)"
  dpkg-deb --raw-extract "$ddeb" "$tree"
  chmod 755 "$tree"
  find "$tree/usr/lib/debug" -type f -exec chmod 644 {} +
  mkdir -p -m 755 "$tree/usr/share/doc"
  ln -s tamsor-quiz "$tree/usr/share/doc/tamsor-quiz-dbgsym"
  (cd "$tree" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums)
  dpkg-deb --root-owner-group --build "$tree" "${ddeb%.ddeb}.deb" >/dev/null
  rm -rf "$tree" "$ddeb"
}

# As dpkg-buildpackage does, with umask 022: CPack takes the modes of some
# members of a package from the files it writes for them.
build_packages() {  # build_packages SOURCE_DIR: into SOURCE_DIR/build-package
  local build="$1/build-package"
  umask 022
  cmake -S "$1" -B "$build" -DQUIZ_DEBIAN_FLAGS=ON -DCMAKE_BUILD_TYPE= -DBUILD_TESTING=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
  rm -f "$build"/*.deb "$build"/*.ddeb
  (cd "$build" && cpack -G DEB >/dev/null)
  redo_debug_package "$(ls "$build"/tamsor-quiz-dbgsym_*.ddeb)"
}

build_packages "$PWD"
package="$(ls build-package/tamsor-quiz_*.deb)"
debug_package="$(ls build-package/tamsor-quiz-dbgsym_*.deb)"
echo "built $package and $debug_package"

desktop-file-validate packaging/tamsor-quiz.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml
# Every tag lintian knows, pedantic ones too, is shown; errors, warnings and
# any missing hardening fail the build.
report="$(lintian -I -E --pedantic --tag-display-limit 0 "$package" "$debug_package" \
          2> >(grep -v "root privileges" >&2))"
[ -z "$report" ] || echo "$report"
if grep -q -e '^[EW]: ' -e 'hardening' <<<"$report"; then
  echo "lintian: errors, warnings or missing hardening (above)" >&2
  exit 1
fi
for binary in tamsor-quiz quiz-check; do
  if dpkg-deb --fsys-tarfile "$package" | tar -xO "./usr/bin/$binary" >build-package/check-elf &&
     readelf -d build-package/check-elf | grep -q -e RUNPATH -e RPATH; then
    echo "$binary has a RUNPATH or RPATH" >&2
    exit 1
  fi
done
rm -f build-package/check-elf

if $twice; then
  # Built again from the same sources in another folder, by someone whose
  # umask lets nobody else read, the packages must not differ by one byte.
  start="$(date +%s)"
  other="$(mktemp -d)"
  trap 'rm -rf "$other"' EXIT
  (
    umask 077
    mkdir "$other/sources"
    git ls-files -z | xargs -0 cp --parents -t "$other/sources"
    build_packages "$other/sources"
  ) >/dev/null
  for built in "$package" "$debug_package"; do
    cmp "$built" "$other/sources/$built"
  done
  rm -rf "$other"
  echo "built again elsewhere under umask 077 in $(($(date +%s) - start)) s: both packages byte for byte the same"
fi

if $try; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 \
    install -y -qq --reinstall "./$package" "./$debug_package"
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  tests/e2e/with-xvfb.sh 1024x768 tests/e2e/take-quiz.sh /usr/bin/tamsor-quiz /usr/share/doc/tamsor-quiz/examples/main.tmz \
    build-package/artifacts
  /usr/bin/quiz-check /usr/share/doc/tamsor-quiz/examples/main.tmz >/dev/null
  # A teacher's round trips with the installed quiz-check: to editable text
  # and back, and to Moodle's GIFT and back, each giving the same file.
  work="$(mktemp -d)"
  trap 'rm -rf "$XDG_RUNTIME_DIR" "$work"' EXIT
  example=/usr/share/doc/tamsor-quiz/examples/main.tmz
  /usr/bin/quiz-check --to-text "$example" "$work/quiz.txt" >/dev/null
  /usr/bin/quiz-check --convert "$work/quiz.txt" "$work/back.tmz" >/dev/null
  /usr/bin/quiz-check --to-gift "$example" "$work/quiz.gift" >/dev/null
  /usr/bin/quiz-check --from-gift "$work/quiz.gift" "$work/gift.tmz" >/dev/null
  cmp "$example" "$work/back.tmz"
  cmp "$example" "$work/gift.tmz"
  ls /usr/share/man/man1/quiz-check.1.gz /usr/share/man/man1/tamsor-quiz.1.gz \
     /usr/share/metainfo/invalid.tamsor_quiz.TamsorQuiz.metainfo.xml \
     /usr/share/doc/tamsor-quiz/README.md >/dev/null
  # Opening quizzes from the desktop: double-click, the menu, a Windows stick.
  tests/e2e/with-xvfb.sh 1024x768 tests/packaging/open-from-desktop.sh / build-package/artifacts \
    /usr/share/doc/tamsor-quiz/examples/main.tmz tests/data/three.tmz
  # The debug symbols are found: a backtrace names our functions and lines.
  gdb -q -batch -ex 'break quiz::LoadQuizFile' -ex run -ex bt \
      --args /usr/bin/quiz-check "$example" >"$work/gdb.txt" 2>&1
  if ! grep -q 'quiz::LoadQuizFile.*at .*QuizData.cpp:[0-9]' "$work/gdb.txt"; then
    cat "$work/gdb.txt" >&2
    echo "no symbolised backtrace from the installed debug symbols" >&2
    exit 1
  fi
  echo "the installed program took the example quiz (remove it with: apt-get remove tamsor-quiz tamsor-quiz-dbgsym)"
fi
