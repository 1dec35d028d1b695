#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program reads one file and writes nothing. Takes the example quiz under
# strace, in a D-Bus session as a desktop has one, and checks that the program
# opens no file for writing, creates, renames or removes nothing, and opens no
# socket but local ones to the display and the session bus. Leaves the list
# of files the process read in ARTIFACT_DIR/files-read.txt.
#
# usage: nothing-written.sh PROGRAM QUIZ_FILE ARTIFACT_DIR   (with an X server: with-xvfb.sh)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"
quiz="$2"
mkdir -p "$3"
artifacts="$(cd "$3" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
trace="$work/trace.log"
# A desktop session has its runtime folder; without one Qt would make one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cat > "$work/traced" <<WRAPPER
#!/bin/sh
exec strace -f -qq -o "$trace" \
  -e trace=open,openat,openat2,creat,mkdir,mkdirat,unlink,unlinkat,rmdir,rename,renameat,renameat2,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,socket,connect,bind,listen \
  "$program"
WRAPPER
chmod +x "$work/traced"

dbus-run-session -- "$here/take-quiz.sh" "$work/traced" "$quiz" "$artifacts/traced" >/dev/null

# Strip the process id at the start of each line.
sed -E 's/^[0-9]+ +//' "$trace" > "$work/calls"
grep -E '^open' "$work/calls" | grep -v ' = -1 ' | grep -o '"[^"]*"' | tr -d '"' | sort -u \
  > "$artifacts/files-read.txt"

problems=0
report() { echo "not allowed: $*"; problems=$((problems + 1)); }
while IFS= read -r call; do
  case "$call" in
    open*O_WRONLY* | open*O_RDWR* | open*O_CREAT* | open*O_TRUNC* | creat*)
      report "$call" ;;
    mkdir*"= -1 EEXIST"*)
      ;;  # the toolkit making sure its runtime folder exists
    mkdir* | unlink* | rmdir* | rename* | link* | symlink* | truncate* | chmod* | fchmodat*)
      report "$call" ;;
    socket\(AF_UNIX,*)
      ;;
    socket*)
      report "$call" ;;
    connect*'sun_path=@"/tmp/.X11-unix/X'* | connect*'sun_path="/tmp/.X11-unix/X'*)
      ;;  # the display
    connect*'sun_path="/tmp/dbus-'* | connect*'sun_path=@"/tmp/dbus-'* | connect*'sun_path="/run/'*'/bus"'*)
      ;;  # the session bus, and the accessibility bus when one runs
    connect*"sun_path=\"$XDG_RUNTIME_DIR/at-spi/bus_"*)
      ;;  # the accessibility bus that take-quiz.sh starts to read the windows
    connect*'sun_path="/var/run/nscd/socket"'*)
      ;;  # the C library asking the name service for the user's home folder
    connect* | bind* | listen*)
      report "$call" ;;
  esac
done < "$work/calls"

echo "$(wc -l < "$artifacts/files-read.txt") files read; $problems calls not allowed"
[ "$problems" -eq 0 ]
