#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the program needs, only those still missing.
#   scripts/deps.sh run     what building and running the program needs
#   scripts/deps.sh test    that, and what the tests need
#   scripts/deps.sh bench   that, and what the benchmarks need
#   scripts/deps.sh package what building and checking the Debian package needs
#   scripts/deps.sh coverage  gcovr, for scripts/coverage.sh
#   scripts/deps.sh windows that, and the cross compiler, Wine and NSIS for the Windows build
# Runs apt-get as root, or through sudo for anyone else. While another program
# holds the package manager's lock (on a fresh desktop, often the automatic
# updates), it waits, up to QUIZ_LOCK_WAIT seconds (300 unless set).
set -euo pipefail

# clang-runtime stands for the sanitizers' and libFuzzer's runtime of the
# system's clang, whose package name carries clang's version.
run_packages=(cmake make g++ dpkg-dev qt6-base-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(libgtest-dev xvfb xdotool x11-utils imagemagick clang clang-runtime
               dbus-daemon at-spi2-core python3-pyatspi strace openbox python3-xlib orca
               weston qt6-wayland bash-completion
               appstream desktop-file-utils man-db groff-base
               xdg-utils libfile-mimeinfo-perl libglib2.0-bin libgtk-3-bin qt6-translations-l10n
               libxml2-utils)
bench_packages=(libbenchmark-dev hyperfine)
coverage_packages=(gcovr)
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  mingw-w64-x86-64-dev ninja-build dpkg-dev googletest python3 wine64
                  nsis zip xvfb xdotool imagemagick openbox x11-utils)
package_packages=(dpkg-dev lintian desktop-file-utils appstream xvfb xdotool imagemagick
                  openbox dbus-daemon x11-utils xdg-utils libfile-mimeinfo-perl libglib2.0-bin
                  libgtk-3-bin gdb)

wanted_set="${1:-run}"
case "$wanted_set" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
  coverage) wanted=("${coverage_packages[@]}") ;;
  package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
  windows) wanted=("${run_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [run|test|bench|package|coverage|windows]" >&2; exit 2 ;;
esac

# The files apt and dpkg lock while they work; a test may name others.
read -r -a locks <<<"${QUIZ_PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock
                      /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"
lock_wait="${QUIZ_LOCK_WAIT:-300}"

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The runtime package of the clang that is installed, or else of the one apt
# would install: libclang-rt-14-dev on Debian 12, libclang-rt-19-dev on
# Debian 13, libclang-rt-18-dev on Ubuntu 24.04. Prints nothing when apt knows
# no clang (its package lists not yet fetched).
clang_runtime() {
  local depends version
  depends="$(dpkg-query -W -f='${Depends}' clang 2>/dev/null ||
             apt-cache show --no-all-versions clang 2>/dev/null | sed -n 's/^Depends: //p')"
  version="$(grep -o -m 1 'clang-[0-9]\+' <<<"$depends" | head -n 1)" || return 0
  echo "libclang-rt-${version#clang-}-dev"
}

# Whether a process holds FILE locked, with fcntl as apt and dpkg do or with
# flock: /proc/locks lists both, by device and inode number.
held() {
  local inode
  inode="$(stat -L -c %i "$1" 2>/dev/null)" || return 1
  grep -q ":$inode " /proc/locks
}

wait_for_package_manager() {
  local waited=0 lock busy
  while :; do
    busy=
    for lock in "${locks[@]}"; do
      if held "$lock"; then busy="$lock"; break; fi
    done
    [ -z "$busy" ] && return 0
    if [ "$waited" -ge "$lock_wait" ]; then
      echo "deps.sh: another package manager still holds $busy after $lock_wait s; let it finish, then run $0 $wanted_set again" >&2
      exit 1
    fi
    [ "$waited" -eq 0 ] && echo "Another package manager is at work (holding $busy); waiting up to $lock_wait s"
    sleep 1
    waited=$((waited + 1))
  done
}

sudo=()
apt_get() {
  wait_for_package_manager
  # apt waits too, in case another program takes the lock first after all.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"
}

missing=()
for package in "${wanted[@]}"; do
  if [ "$package" = clang-runtime ]; then
    package="$(clang_runtime)"
    package="${package:-clang-runtime}"  # named once apt's lists are fetched
  fi
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "deps.sh: missing ${missing[*]}, and there is no sudo: as root, run  apt-get install ${missing[*]/clang-runtime/clang}  then $0 $wanted_set again (or install sudo and add yourself to group sudo)" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
apt_get update -qq
if [[ " ${missing[*]} " == *" clang-runtime "* ]]; then
  runtime="$(clang_runtime)"
  [ -n "$runtime" ] || { echo "deps.sh: apt knows no package clang" >&2; exit 1; }
  missing=("${missing[@]/#clang-runtime/$runtime}")
fi
apt_get install -y -qq --no-install-recommends "${missing[@]}"
