#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt (Core, Gui, Widgets, Test) for 64-bit Windows with Debian's MinGW-w64
# cross compiler, from Debian's own qt6-base source package, for scripts/build-windows.sh.
#
#   scripts/build-cross-qt.sh          build it, unless it is built already; print its folder
#   scripts/build-cross-qt.sh --path   only print the folder it is (or would be) built into
#
# The result goes into a cache folder outside the clone, named after Qt's version and this
# script's own hash: $QUIZ_CROSS_CACHE (default ~/.cache/tamsor-quiz)/qt-VERSION-mingw-w64-HASH.
# When that folder exists the script does nothing, so a machine builds it once; changing this
# script builds a new one beside it. The build takes about 35 minutes of two cores; it runs at
# the lowest priority and with two jobs at most. A build that was stopped goes on from where
# it stopped the next time (its work folder remembers which script began it), and the folder
# appears only once Qt is installed in full. Needs: scripts/deps.sh windows.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/[+~-].*//')
[ -n "$qt_version" ] || { echo "qt6-base-dev is not installed: run scripts/deps.sh windows" >&2; exit 1; }
script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
cache=${QUIZ_CROSS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamsor-quiz}
prefix="$cache/qt-$qt_version-mingw-w64-$script_hash"
work="$cache/work-$qt_version"

if [ "${1:-}" = --path ]; then echo "$prefix"; exit 0; fi
if [ -d "$prefix" ]; then echo "$prefix"; exit 0; fi

"$here/deps.sh" windows

# The source: Debian's qt6-base of the same version as the host's Qt, whose tools (moc, rcc,
# uic) the cross build runs. apt needs a deb-src line for Debian's archive for that.
fetch_source() {
  local package sudo=()
  package="qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)"
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if ! (cd "$work" && apt-get source --download-only -qq "$package") >/dev/null 2>&1; then
    echo "Adding Debian's source archive to apt's sources"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
      'Suites: bookworm bookworm-updates' 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/tamsor-quiz-debian-src.sources >/dev/null
    "${sudo[@]}" apt-get update -qq
    (cd "$work" && apt-get source --download-only -qq "$package")
  fi
  (cd "$work" && dpkg-source -x --no-check ./qt6-base_*.dsc source >/dev/null)
  # Qt 6.4.2's Windows plugin asks whether OpenGL is the software one whenever
  # dynamic OpenGL is on, which it stays on Windows even with OpenGL off: then
  # that code has nothing to ask, and does not compile.
  sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$work/source/src/plugins/platforms/windows/qwindowswindow.cpp"
}

# Only what the program and its tests use. Debian's source has no wintab, hence no tablet
# events; the Windows plugin needs direct2d for its DirectWrite font database, so it stays.
# Every third-party library is Qt's own copy, built into the static libraries.
configure() {
  printf '%s\n' \
    'set(CMAKE_SYSTEM_NAME Windows)' \
    'set(CMAKE_SYSTEM_PROCESSOR x86_64)' \
    'set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)' \
    'set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)' \
    'set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)' \
    'set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)' \
    'set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)' \
    'set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)' \
    'set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)' \
    'set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)' >"$work/toolchain.cmake"
  nice -n 19 cmake -S "$work/source" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_network=OFF \
    -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF -DFEATURE_sql_sqlite=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_libpng=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
}

if [ "$(cat "$work/begun-by" 2>/dev/null)" = "$script_hash" ] && [ -f "$work/build/build.ninja" ]; then
  echo "Going on with the Qt build begun in $work"
else
  rm -rf "$work"
  mkdir -p "$work"
  fetch_source
  configure
  echo "$script_hash" >"$work/begun-by"
fi
nice -n 19 cmake --build "$work/build" --parallel 2
# Installed beside its folder, then renamed: a stopped install leaves nothing that looks
# finished. Qt's CMake packages find their files relative to themselves.
rm -rf "$prefix.part"
nice -n 19 cmake --install "$work/build" --prefix "$prefix.part" >/dev/null
mv "$prefix.part" "$prefix"
rm -rf "$work"
echo "$prefix"
