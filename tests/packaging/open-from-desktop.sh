#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A learner opens a quiz from the desktop, with the program as installed and
# the desktop's own tools (xdg-mime, gio, gtk-launch) under openbox:
# - *.tmz and *.TMZ are quiz files, application/x-tamsor-quiz, and the
#   program's desktop entry opens them;
# - `gio open` (a double-click) on a quiz in a folder whose path has blanks
#   and Cyrillic opens that quiz, while the home folder holds another
#   main.tmz;
# - a start from the menu (gtk-launch, from another folder, no file) shows the
#   file chooser in the home folder; a quiz chosen with the keyboard alone
#   opens; Cancel ends the program with status 0 and no window;
# - in a folder with MAIN.TMZ and no main.tmz the program reads MAIN.TMZ.
# Screenshots of the chooser and of the opened quiz go to ARTIFACT_DIR as
# open-*.png.
#
# usage: open-from-desktop.sh ROOT|BUILD_DIR ARTIFACT_DIR QUIZ OTHER_QUIZ   (with an X server: with-xvfb.sh)
# ROOT is / for the installed package; a BUILD_DIR is installed into a scratch
# folder with `cmake --install` as the package is, and the desktop's databases
# are built there. QUIZ's title must be "Обща култура" (the example quiz),
# OTHER_QUIZ's "Три въпроса".
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  # gio and gtk-launch belong to a desktop session with its own bus.
  exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)
fi
root="$(cd "$1" && pwd)"
if [ -f "$root/CMakeCache.txt" ]; then
  install_root="$(mktemp -d)"
  trap 'rm -rf "$install_root"' EXIT
  DESTDIR="$install_root" cmake --install "$root" --prefix /usr >/dev/null
  root="$install_root"
fi
mkdir -p "$2"
artifacts="$(cd "$2" && pwd)"
quiz="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
other="$(cd "$(dirname "$4")" && pwd)/$(basename "$4")"
share="${root%/}/usr/share"

home="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$home" "${install_root:-}"
}
trap cleanup EXIT

# A learner's session of no particular desktop, so that xdg-mime asks the
# shared databases and not a desktop's own tool.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID XDG_DATA_HOME \
      XDG_CONFIG_HOME
export HOME="$home"
if [ "$root" != / ]; then
  update-mime-database "$share/mime" >/dev/null 2>&1
  # (It warns that the folder is not searched: XDG_DATA_DIRS follows.)
  update-desktop-database "$share/applications" 2>/dev/null
  export XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
  export PATH="${root%/}/usr/bin:$PATH"
fi

failures=0
check() {  # check WHAT GOT WANTED
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1: '$2', wanted '$3'"
    failures=$((failures + 1))
  fi
}

touch "$home/x.tmz" "$home/X.TMZ"
for name in x.tmz X.TMZ; do
  check "the type of $name" "$(xdg-mime query filetype "$home/$name")" application/x-tamsor-quiz
done
check "the program for quizzes" "$(xdg-mime query default application/x-tamsor-quiz)" \
  tamsor-quiz.desktop
rm "$home/x.tmz" "$home/X.TMZ"

# The home folder's own quiz, which nothing below may open.
cp "$other" "$home/main.tmz"
stick="$home/USB Стик/Тест по история"
mkdir -p "$stick"
cp "$quiz" "$stick/main.tmz"
mkdir "$home/Tests"
cp "$quiz" "$home/Tests/history.tmz"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# Until openbox runs: a window mapped while it starts is taken over otherwise.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

window_of() {  # window_of TITLE [SECONDS]: the id of the visible window of that title, once it is there
  # Searched for again and again: a search gives up at once when a window it
  # looks at goes away meanwhile, as the chooser does when the quiz opens.
  local found deadline=$((SECONDS + ${2:-20}))
  while [ "$SECONDS" -lt "$deadline" ]; do
    found="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)"
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
visible() {  # visible TITLE: whether a window of that title is on screen now
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
focus() {  # focus WINDOW: activates it and waits until it has the keyboard
  for _ in $(seq 100); do
    xdotool windowactivate "$1" 2>/dev/null || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && break
    sleep 0.1
  done
  sleep 0.5  # (and for Qt to see that it has)
}
end_program_of() {  # end_program_of WINDOW: closes it with Alt+F4, as a learner may
  local window="$1"
  # A key pressed while the window manager is still busy with the new window
  # may be lost: a learner presses again.
  for _ in 1 2 3; do
    focus "$window"
    xdotool key alt+F4
    for _ in $(seq 50); do
      xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable' || return 0
      sleep 0.1
    done
  done
  echo "FAILED: the window $window stays after Alt+F4"
  failures=$((failures + 1))
  xdotool windowkill "$window" 2>/dev/null || true
}

# A double-click in a file manager: gio opens the file with the program the
# desktop gives its type.
(cd "$home" && gio open "$stick/main.tmz") || echo "gio open failed with status $?"
window="$(window_of "Обща култура" || true)"
check "gio open shows the quiz of the file" "${window:+shown}" shown
check "and not the home folder's" "$(visible "Три въпроса" && echo shown || echo none)" none
if [ -n "$window" ]; then
  sleep 0.5
  import -window root "$artifacts/open-by-double-click.png"
  end_program_of "$window"
fi

# From the menu: gtk-launch starts the desktop entry in the caller's folder,
# with no file.
elsewhere="$home/elsewhere"
mkdir "$elsewhere"
(cd "$elsewhere" && gtk-launch tamsor-quiz.desktop)
chooser="$(window_of "Изберете тест" || true)"
check "a start from the menu shows the chooser" "${chooser:+shown}" shown
check "and not the home folder's quiz" "$(visible "Три въпроса" && echo shown || echo none)" none
if [ -n "$chooser" ]; then
  sleep 1
  import -window root "$artifacts/open-chooser.png"
  # The keyboard alone: the file name field has the focus, and a name there
  # is taken from the folder the chooser shows, the home folder. (A name in
  # Latin letters: xdotool loses some Cyrillic ones on a busy machine.)
  focus "$chooser"
  xdotool type --delay 30 "Tests/history.tmz"
  sleep 0.3
  import -window root "$artifacts/open-chooser-typed.png"
  xdotool key Return
  window="$(window_of "Обща култура" 5 || true)"
  if [ -z "$window" ] && visible "Изберете тест"; then
    # The list of names that Qt completes the typed one from takes the first
    # Enter when it has come up by then, as it does a learner's.
    xdotool key Return
    window="$(window_of "Обща култура" || true)"
  fi
  check "the quiz chosen with the keyboard opens" "${window:+shown}" shown
  if [ -n "$window" ]; then
    sleep 0.5
    import -window root "$artifacts/open-chosen.png"
    end_program_of "$window"
  fi
  # (Nothing of this run may stay for the next.)
  xdotool windowkill "$chooser" 2>/dev/null || true
fi

# Cancel: the program ends quietly with status 0, no window left.
exec_line="$(sed -n 's/^Exec=//p' "$share/applications/tamsor-quiz.desktop")"
read -r -a command <<<"${exec_line% %f}"
(cd "$elsewhere" && exec "${command[@]}") >"$home/stdout.txt" 2>"$home/stderr.txt" &
program=$!
pids+=("$program")
chooser="$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" --name "^Изберете тест\$" 2>/dev/null | head -n 1 || true)"
check "the menu's command shows the chooser" "${chooser:+shown}" shown
status=none
if [ -n "$chooser" ]; then
  focus "$chooser"
  xdotool key Escape
  status=0
  timeout 20 tail --pid="$program" -f /dev/null && wait "$program" || status=$?
fi
check "Cancel ends the program with status" "$status" 0
check "and leaves no window" "$(visible "ТАМСОР КРЕНДИВ" || visible "Три въпроса" && echo shown || echo none)" none
check "and says nothing" "$(grep -v '^QStandardPaths:' "$home/stdout.txt" "$home/stderr.txt" || true)" ""

# A stick prepared on Windows: MAIN.TMZ, found from its folder.
windows_stick="$home/STICK"
mkdir "$windows_stick"
cp "$quiz" "$windows_stick/MAIN.TMZ"
(cd "$windows_stick" && exec tamsor-quiz) &
pids+=($!)
window="$(window_of "Обща култура" || true)"
check "MAIN.TMZ is read where there is no main.tmz" "${window:+shown}" shown
[ -z "$window" ] || end_program_of "$window"

[ "$failures" -eq 0 ]
