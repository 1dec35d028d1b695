#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/deps.sh on a machine it cannot harm: apt-get, apt-cache, dpkg-query
# and sudo are stand-ins that log what they are asked, the package manager's
# lock is a file of our own, and the script runs as a user without root (as
# nobody when the test runs as root). Checked: it waits while another process
# holds the lock, with flock or with fcntl as apt does, then installs; it gives
# up after its bound with one line; DEBIAN_FRONTEND reaches apt-get through
# sudo; the clang runtime follows clang's version; without sudo it says in one
# line what to do and exits non-zero.
#   deps-script.sh DEPS_SCRIPT
set -euo pipefail

script="$1"
work="$(mktemp -d)"
holders=()
cleanup() {
  for holder in "${holders[@]}"; do kill "$holder" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
cp "$script" "$work/deps.sh"

# The stand-ins. sudo clears the environment, as the real one does.
mkdir "$work/bin" "$work/bare"
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
echo "sudo $*" >>"$(dirname "$0")/../log"
exec env -i PATH="$PATH" "$@"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$(dirname "$0")/../log"
STUB
cat >"$work/bin/apt-cache" <<'STUB'
#!/bin/sh
printf 'Package: clang\nDepends: clang-19 (>= 19~)\n'
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
chmod 755 "$work"/bin/*
# A PATH without sudo: only what the script uses.
for tool in bash env id grep sed head stat sleep dpkg-query apt-cache apt-get; do
  ln -s "$(PATH="$work/bin:$PATH" command -v "$tool")" "$work/bare/$tool"
done
touch "$work/lock"
chmod 666 "$work/lock"

as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# run_deps PATH WAIT SET: runs the script; its status, standard error and the
# seconds it took land in $status, $errors and $took.
run_deps() {
  : >"$work/log"
  chmod 666 "$work/log"
  local start
  start="$(date +%s)"
  status=0
  errors="$("${as_user[@]}" env PATH="$1" QUIZ_PACKAGE_LOCKS="$work/lock" QUIZ_LOCK_WAIT="$2" \
            "$work/deps.sh" "$3" 2>&1 >/dev/null)" || status=$?
  took=$(($(date +%s) - start))
}

hold_lock() {  # hold_lock KIND SECONDS: in the background
  case "$1" in
    flock) flock "$work/lock" sleep "$2" & ;;
    fcntl) /usr/bin/python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w"); fcntl.lockf(f, fcntl.LOCK_EX); time.sleep(float(sys.argv[2]))' \
             "$work/lock" "$2" & ;;
  esac
  holders+=($!)
  # Until the lock shows in /proc/locks.
  for _ in $(seq 50); do
    grep -q ":$(stat -c %i "$work/lock") " /proc/locks && return 0
    sleep 0.1
  done
  fail "$1 never took the lock"
}

path="$work/bin:/usr/bin:/bin"
for kind in flock fcntl; do
  hold_lock "$kind" 2
  run_deps "$path" 60 test
  [ "$status" -eq 0 ] || fail "$kind: status $status: $errors"
  [ "$took" -ge 1 ] || fail "$kind: did not wait for the lock (took $took s)"
  grep -q "^apt-get DEBIAN_FRONTEND=noninteractive .* install .*libclang-rt-19-dev" "$work/log" ||
    fail "$kind: no install with DEBIAN_FRONTEND and libclang-rt-19-dev: $(cat "$work/log")"
  if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
    grep -q "^sudo " "$work/log" || fail "$kind: apt-get not run through sudo: $(cat "$work/log")"
  fi
  wait "${holders[-1]}"
done

# A lock held longer than the script waits: one line, no apt-get.
hold_lock flock 5
run_deps "$path" 1 run
[ "$status" -ne 0 ] || fail "gave up with status 0"
[ "$(wc -l <<<"$errors")" -eq 1 ] || fail "not one line when giving up: $errors"
grep -q "lock" <<<"$errors" || fail "the line does not name the lock: $errors"
! grep -q apt-get "$work/log" || fail "apt-get ran while the lock was held"
echo "gave up: $errors"

# No sudo: one line saying what to do, and no apt-get.
run_deps "$work/bare" 60 run
[ "$status" -ne 0 ] || fail "without sudo: status 0"
[ "$(wc -l <<<"$errors")" -eq 1 ] || fail "without sudo: not one line: $errors"
grep -q "apt-get install .*qt6-base-dev" <<<"$errors" || fail "without sudo: no command to run: $errors"
[ ! -s "$work/log" ] || fail "without sudo, something ran: $(cat "$work/log")"
echo "without sudo: $errors"

[ "$failed" -eq 0 ] && echo "deps.sh waits for the package manager, keeps DEBIAN_FRONTEND, and says what to do without sudo"
exit "$failed"
