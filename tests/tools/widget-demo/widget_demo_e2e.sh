#!/bin/sh
# Drives tevor-widget-demo through tmux at 80 x 25: the menu bar opens a pull-down, the pick
# list marks two parts, the form refuses a wrong pin count and takes a right one, and the
# program ends with exit code 0 from its "Vége" item.
set -eu
demo=$1
command -v tmux >/dev/null 2>&1 || exit 77
sock="tevor-widget-demo-$$"
dir=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT INT TERM

LC_ALL=C.UTF-8 tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s S \
  "$demo; echo \$? > $dir/rc"

screen() { tmux -L "$sock" capture-pane -p -t S; }
# Waits until the pane shows the text; fails with the pane's content after 10 seconds.
wait_for() {
  i=0
  while ! screen | grep -qF -- "$1"; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then
      echo "timed out waiting for: $1"
      screen
      exit 1
    fi
    sleep 0.1
  done
}
# One key per call, with time for the program's Esc timeout in between.
key() {
  tmux -L "$sock" send-keys -t S "$1"
  sleep 0.15
}

wait_for "List"
key Enter                      # the first bar item opens its pull-down
wait_for "Alkatr"
key Enter                      # the pick list
wait_for "BC107"
key Space                      # mark BC107
key Right
key Right
key Space                      # mark BC109
key Enter
wait_for "BC107, BC109"
wait_for "2 kijel"
key Enter                      # closes the message box
key Escape                     # leaves the pull-down for the bar
key Right
key Enter                      # the second pull-down
wait_for "Urlap"
key Enter                      # the form
wait_for "BC547"
for k in B D 1 3 9; do key "$k"; done   # the first character replaces the text
key Enter
key Enter                      # keeps NPN
key x
key Enter                      # refused: not a number
key 3
key Enter
wait_for "BD139 / NPN / 3"
key Enter
key Down                       # over the separator to the last item
key Enter

i=0
while [ ! -s "$dir/rc" ]; do
  i=$((i + 1))
  if [ "$i" -gt 100 ]; then
    echo "the demo did not end"
    screen
    exit 1
  fi
  sleep 0.1
done
test "$(cat "$dir/rc")" = 0
