#!/usr/bin/env bash
# Runs build/haldor-demo-console in a detached 80 x 25 tmux session and
# checks what a user sees: box characters, a cell's colour, function and
# control keys arriving as the program's key codes, typed UTF-8 as CP437,
# the request for a larger window when the terminal shrinks, the screen
# coming back when it grows, and the terminal restored after a crash.
# Usage: console_tmux.sh BUILD_DIR   (exit 77 when tmux is missing)
set -u
build=${1:?build directory}
demo="$build/haldor-demo-console"
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }

sock="haldor-console-$$-$RANDOM"
tm() { tmux -L "$sock" "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1 || true; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

screen() { tm capture-pane -p -t demo; }
row() { screen | sed -n "$(($1 + 1))p"; }

# Waits until the screen shows the text (up to about 5 seconds).
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

start_demo() {
  tm kill-server >/dev/null 2>&1 || true
  tm -f /dev/null new-session -d -s demo -x 80 -y 25 "exec env LANG=C.UTF-8 TERM=${1:-tmux-256color} $demo"
  tm set-option -t demo remain-on-exit on >/dev/null
  wait_for "CONSOLE DEMO" || { fail "demo did not start"; screen; exit 1; }
}

# Sends a key (tmux key name, or -l text) and checks the code the demo shows.
expect_key() {
  local code=$1
  shift
  tm send-keys -t demo "$@"
  if ! wait_for "Key: $code "; then
    fail "key '$*' did not arrive as $code (row 12: $(row 12))"
  fi
}

start_demo

# Box characters of the double frame and of the single one inside.
row 0 | grep -q '^╔═*╗$' || fail "top frame row: $(row 0)"
row 24 | grep -q '^╚═*╝$' || fail "bottom frame row: $(row 24)"
row 7 | grep -qF '┌─────────────────┐' || fail "single frame: $(row 7)"
row 5 | grep -qF '↑↓→← √ ░▒▓ █ éü£½' || fail "glyphs: $(row 5)"

# "COLOUR" is written in W+/R: bright white on red.
colour_row=$(tm capture-pane -p -e -t demo | sed -n 4p)
case "$colour_row" in
  *$'\e[97m\e[41mCOLOUR'* | *$'\e[97;41mCOLOUR'* | *$'\e[1m\e[37m\e[41mCOLOUR'* | *$'\e[1;37;41mCOLOUR'*) ;;
  *) fail "COLOUR is not bright white on red: $(printf '%q' "$colour_row")" ;;
esac
case "$colour_row" in
  *$'\e[5m'*BLINK*) ;;
  *) fail "BLINK does not blink: $(printf '%q' "$colour_row")" ;;
esac

expect_key -1 F2
expect_key -9 F10
expect_key 28 F1
expect_key 30 C-NPage
expect_key 31 C-PPage
expect_key 29 C-Home
expect_key 23 C-End
expect_key 26 C-Left
expect_key 2 C-Right
expect_key 27 Escape
expect_key 1 Home
expect_key 6 End
expect_key 22 IC
expect_key 7 DC
expect_key 8 BSpace
expect_key 13 Enter
expect_key 5 Up
expect_key 3 NPage
expect_key 18 PPage
expect_key 23 C-w
expect_key 130 -l 'é'
expect_key 156 -l '£'
expect_key 171 -l '½'
# A character CP437 lacks is refused: the last key stays.
tm send-keys -t demo -l '€'
sleep 0.3
row 12 | grep -qF "Key: 171 " || fail "a character without a CP437 code arrived: $(row 12)"

# Shrinking asks for a larger window; keys typed meanwhile are dropped.
tm resize-window -t demo -x 70 -y 20
wait_for "too small" || fail "no request for a larger window: $(screen)"
tm send-keys -t demo x
sleep 0.2
tm resize-window -t demo -x 80 -y 25
wait_for "CONSOLE DEMO" || fail "screen not back after growing"
row 0 | grep -q '^╔═*╗$' || fail "frame not redrawn: $(row 0)"
row 12 | grep -qF "Key: 171 " || fail "a key typed while too small arrived: $(row 12)"
expect_key -2 F3

# Q ends the program normally.
tm send-keys -t demo Q
sleep 0.5
[ "$(tm display-message -p -t demo '#{pane_dead}')" = 1 ] || fail "Q did not end the demo"
status=$(tm display-message -p -t demo '#{pane_dead_status}')
[ -z "$status" ] || [ "$status" = 0 ] || { fail "demo ended with status $status"; screen; }
[ "$(tm display-message -p -t demo '#{alternate_on}')" = 0 ] || fail "terminal not restored after a normal end"

# The Linux console's own function-key sequences.
start_demo linux
expect_key 28 -l $'\e[[A'
expect_key -4 -l $'\e[[E'
expect_key 29 -l $'\e[1;5H'
expect_key 30 -l $'\e[6;5~'

# A crash restores the terminal before the process dies.
pid=$(tm display-message -p -t demo '#{pane_pid}')
kill -SEGV "$pid"
sleep 0.5
[ "$(tm display-message -p -t demo '#{pane_dead}')" = 1 ] || fail "demo survived SIGSEGV"
[ "$(tm display-message -p -t demo '#{alternate_on}')" = 0 ] || fail "terminal not restored after SIGSEGV"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all console checks passed"
