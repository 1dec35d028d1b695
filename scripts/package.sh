#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build-package/ and checks it with lintian.
#   scripts/package.sh         build and check
#   scripts/package.sh --try   also install it on this machine (apt-get, as root
#                              or through sudo), take the example quiz with the
#                              installed program under Xvfb and open quizzes
#                              with the desktop's tools
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
package="$(ls build-package/tamsor-quiz_*.deb)"
echo "built $package"

desktop-file-validate packaging/tamsor-quiz.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml
# Errors and warnings fail the build.
lintian --fail-on error,warning --tag-display-limit 0 "$package" 2> >(grep -v "root privileges" >&2)

if [ "${1:-}" = "--try" ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --reinstall "./$package"
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  tests/e2e/with-xvfb.sh 1024x768 tests/e2e/take-quiz.sh /usr/bin/tamsor-quiz /usr/share/doc/tamsor-quiz/examples/main.tmz \
    build-package/artifacts
  # Opening quizzes from the desktop: double-click, the menu, a Windows stick.
  tests/e2e/with-xvfb.sh 1024x768 tests/packaging/open-from-desktop.sh / build-package/artifacts \
    /usr/share/doc/tamsor-quiz/examples/main.tmz tests/data/three.tmz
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
     /usr/share/metainfo/invalid.tamsor_quiz.TamsorQuiz.metainfo.xml >/dev/null
  echo "the installed program took the example quiz (remove it with: apt-get remove tamsor-quiz)"
fi
