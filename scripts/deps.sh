#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the program needs, only those still missing.
#   scripts/deps.sh run     what building and running the program needs
#   scripts/deps.sh test    that, and what the tests need
#   scripts/deps.sh bench   that, and what the benchmarks need
#   scripts/deps.sh package what building and checking the Debian package needs
#   scripts/deps.sh coverage  gcovr, for scripts/coverage.sh
# Runs apt-get as root, or through sudo for anyone else.
set -euo pipefail

run_packages=(cmake make g++ qt6-base-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(libgtest-dev xvfb xdotool x11-utils imagemagick clang libclang-rt-14-dev
               dbus-daemon at-spi2-core python3-pyatspi strace openbox python3-xlib orca
               weston qt6-wayland
               appstream desktop-file-utils man-db groff-base
               xdg-utils libfile-mimeinfo-perl libglib2.0-bin libgtk-3-bin qt6-translations-l10n
               libxml2-utils)
bench_packages=(libbenchmark-dev hyperfine)
coverage_packages=(gcovr)
package_packages=(dpkg-dev lintian desktop-file-utils appstream xvfb xdotool imagemagick
                  openbox dbus-daemon x11-utils xdg-utils libfile-mimeinfo-perl libglib2.0-bin
                  libgtk-3-bin)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
  coverage) wanted=("${coverage_packages[@]}") ;;
  package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
  *) echo "usage: $0 [run|test|bench|package]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
