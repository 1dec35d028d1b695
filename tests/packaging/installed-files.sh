#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a scratch folder with `cmake --install`, as the
# package does, and checks what a Linux desktop and Debian expect to find
# there: both manual pages in English and Bulgarian, which man reads without
# a warning; the AppStream
# metainfo, valid together with the desktop entry installed beside it; the
# desktop entry itself.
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

[ "$failed" -eq 0 ] && echo "installed files: manual pages, metainfo and desktop entry are valid"
exit "$failed"
