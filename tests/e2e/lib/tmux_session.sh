# Shared helpers for the end-to-end scripts in tests/e2e: the real program
# in detached 80 x 25 tmux sessions on a private tmux server, a scratch
# directory removed at the end, and waits for screen text with a timeout.
#
#   source "$(dirname "$0")/lib/tmux_session.sh"
#   e2e_setup BUILD_DIR NAME     # exits 77 when tmux is missing
#   e2e_data_dir DIR             # haldor-init DIR
#   e2e_add_contacts DIR <<'ROWS'  # FIELD=value|FIELD=value ... per line
#   e2e_start SESSION DIR [VAR=value ...]
#   keys SESSION KEY...          # tmux key names (Enter, Escape, Down, C-w)
#   typed SESSION TEXT           # literal text
#   wait_for SESSION TEXT        # true once TEXT is on the screen (10 s)
#   expect SESSION TEXT WHAT     # wait_for, or a failure naming WHAT
#   fail WHAT; e2e_finish        # count failures; exit 1 when there were any
#
# The program runs with LANG=C.UTF-8 and TERM=tmux-256color; when it ends
# the session shows "exit status N" for a while.
export LC_ALL=C.UTF-8  # substrings count characters, not bytes

e2e_setup() {
  local build=${1:?build directory}
  E2E_APP="$(cd "$build" && pwd)/haldor"
  E2E_INIT="$(cd "$build" && pwd)/haldor-init"
  command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
  [ -x "$E2E_APP" ] || { echo "missing $E2E_APP"; exit 1; }
  [ -x "$E2E_INIT" ] || { echo "missing $E2E_INIT"; exit 1; }
  E2E_SOCKET="haldor-${2:-e2e}-$$-$RANDOM"
  E2E_WORK=$(mktemp -d)
  E2E_FAILURES=0
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_WORK"
}

tm() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_data_dir() {
  mkdir -p "$1" && "$E2E_INIT" "$1" >/dev/null || { echo "FAIL: haldor-init $1"; exit 1; }
}

# Appends contacts to DIR/NAME.DBF with an outside dBase writer
# (python3-dbf); each input line is FIELD=value pairs separated by "|".
# Exits 77 when python3-dbf is missing.
e2e_add_contacts() {
  /usr/bin/python3 -c "import dbf" 2>/dev/null || { echo "python3-dbf not installed: skipped"; exit 77; }
  /usr/bin/python3 -c '
import sys, dbf
t = dbf.Table(sys.argv[1] + "/NAME.DBF")
t.open(dbf.READ_WRITE)
for line in sys.stdin:
    line = line.rstrip("\n")
    if not line:
        continue
    t.append({k.lower(): v for k, v in (pair.split("=", 1) for pair in line.split("|"))})
t.close()
' "$1" || { echo "FAIL: contacts not written"; exit 1; }
}

e2e_start() {
  local session=$1 dir=$2
  shift 2
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$dir" \
    "env LANG=C.UTF-8 TERM=tmux-256color $* $E2E_APP; echo \"exit status \$?\"; sleep 60"
}

screen() { tm capture-pane -p -t "$1"; }
row() { screen "$1" | sed -n "$(($2 + 1))p"; }
keys() {
  local session=$1
  shift
  tm send-keys -t "$session" "$@"
}
typed() { tm send-keys -t "$1" -l "$2"; }

wait_for() {
  for _ in $(seq 100); do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until TEXT is gone from the screen.
wait_gone() {
  for _ in $(seq 100); do
    screen "$1" | grep -qF -- "$2" || return 0
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

expect() {
  wait_for "$1" "$2" && return 0
  fail "$3: no \"$2\" on the screen"
  screen "$1"
  return 1
}

e2e_finish() {
  [ "$E2E_FAILURES" -eq 0 ] || { echo "$E2E_FAILURES failure(s)"; exit 1; }
  echo ok
}
