#!/usr/bin/env bash
# Runs build/haldor-demo-windows in a detached 80 x 25 tmux session and
# checks on a real terminal that the pop-up windows open where they should
# and that closing them (imploding, or at once) brings the screen back.
# Usage: windows_tmux.sh BUILD_DIR   (exit 77 when tmux is missing)
set -u
export LC_ALL=C.UTF-8  # substrings below count characters, not bytes
build=${1:?build directory}
demo="$build/haldor-demo-windows"
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }

sock="haldor-windows-$$-$RANDOM"
tm() { tmux -L "$sock" "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1 || true; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

screen() { tm capture-pane -p -t demo; }
row() { screen | sed -n "$(($1 + 1))p"; }
# Columns from .. to (0-based) of a row.
cols() { local r; r=$(row "$1"); echo "${r:$2:$(($3 - $2 + 1))}"; }
background_row=$(printf '▒%.0s' $(seq 80))

wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Rows 1-22 show only the background pattern again.
expect_background() {
  for r in $(seq 1 22); do
    [ "$(row "$r")" = "$background_row" ] || { fail "$1: row $r is $(row "$r")"; return; }
  done
}

tm -f /dev/null new-session -d -s demo -x 80 -y 25 "exec env LANG=C.UTF-8 TERM=tmux-256color $demo"
tm set-option -t demo remain-on-exit on >/dev/null
wait_for "WINDOWS DEMO" || { fail "demo did not start"; screen; exit 1; }
expect_background "at start"

# The exploding pop-up: rows 4-18, columns 10-69, shadow to the lower left.
tm send-keys -t demo m
wait_for "Any key closes it" || fail "pop-up did not open"
row 4 | grep -qF "▒▒▒▒▒▒▒▒▒▒┌$(printf '─%.0s' $(seq 58))┐▒" || fail "pop-up top: $(row 4)"
row 18 | grep -qF "└$(printf '─%.0s' $(seq 58))┘" || fail "pop-up bottom: $(row 18)"
tm send-keys -t demo x
wait_for "imploded in" || fail "pop-up did not close"
expect_background "after the pop-up imploded"
echo "$(row 24 | sed 's/^ *//')"

# The titled box with its title in the border, closed at once.
tm send-keys -t demo s
wait_for "╡ ERROR ╞" || wait_for "╣ ERROR ╠" || fail "titled box: $(row 19)"
tm send-keys -t demo x
sleep 0.3
expect_background "after the titled box"

# The please-wait pop-up at rows 10-12, columns 31-47.
tm send-keys -t demo p
wait_for "Please wait..." || fail "please-wait did not open"
[ "$(cols 11 31 47)" = "│Please wait... │" ] || fail "please-wait row: $(row 11)"
tm send-keys -t demo x
sleep 0.5
expect_background "after please-wait"

# The print-run notice, rows 11-13, columns 24-55.
tm send-keys -t demo w
wait_for "Now printing... please wait" || fail "wait notice did not open"
[ "$(cols 11 24 55)" = "╔$(printf '═%.0s' $(seq 30))╗" ] || fail "wait notice frame: $(row 11)"
tm send-keys -t demo x
sleep 0.3
expect_background "after the wait notice"

tm send-keys -t demo q
sleep 0.5
[ "$(tm display-message -p -t demo '#{pane_dead}')" = 1 ] || fail "q did not end the demo"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all window checks passed"
