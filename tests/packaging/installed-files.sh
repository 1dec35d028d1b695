#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a scratch folder with `cmake --install`, as the
# package does, and checks what a Linux desktop and Debian expect to find
# there: both manual pages in English and Bulgarian, which man reads without
# a warning; the AppStream
# metainfo, valid together with the desktop entry installed beside it; the
# desktop entry itself; the icons; the quiz file's type.
#   installed-files.sh BUILD_DIR
set -euo pipefail

build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
share="$root/usr/share"

failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

for page in {,bg/}man1/{tamsor-quiz,quiz-check}; do
  file="$share/man/$page.1.gz"
  if [ ! -f "$file" ]; then
    fail "no manual page $file"
    continue
  fi
  # As lintian reads them: any warning of man, troff or tbl counts.
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
              man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
  # The page names its command at the top.
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q -e "^NAME" -e "^ИМЕ" ||
    fail "$page.1 has no NAME section"
done

metainfo=("$share"/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
  fail "not exactly one metainfo file in $share/metainfo"
else
  appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
  # The tree as installed: the metainfo's launchable names a desktop entry
  # that is there.
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
fi

desktop-file-validate "$share/applications/tamsor-quiz.desktop" || fail "desktop-file-validate"

# The icons of the program and of its file type: every size a menu or a file
# manager asks for, with alpha, and scalable.
for icon in apps/tamsor-quiz mimetypes/application-x-tamsor-quiz; do
  for size in 16 22 24 32 48 64 128 256; do
    file="$share/icons/hicolor/${size}x${size}/$icon.png"
    got="$(identify -format '%wx%h %[channels]' "$file" 2>/dev/null || echo missing)"
    [ "$got" = "${size}x${size} srgba" ] || fail "$file: $got, wanted ${size}x${size} srgba"
  done
  file="$share/icons/hicolor/scalable/$icon.svg"
  xmllint --noout "$file" 2>/dev/null || fail "$file is not well-formed SVG"
done
# The quiz file's type, as shared-mime-info reads it.
xmllint --noout "$share/mime/packages/tamsor-quiz.xml" || fail "tamsor-quiz.xml"

[ "$failed" -eq 0 ] && echo "installed files: manual pages, metainfo, desktop entry, icons and file type are valid"
exit "$failed"
