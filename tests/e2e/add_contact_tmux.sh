#!/usr/bin/env bash
# Adds a contact through the real program in an 80 x 25 tmux session and
# reads it back from NAME.DBF with an outside dBase reader (python3-dbfread):
# the record the user saved is on disk, field for field, in a table other
# tools open.
# Usage: add_contact_tmux.sh BUILD_DIR   (exit 77 without tmux or dbfread)
set -u
export LC_ALL=C.UTF-8
build=${1:?build directory}
app="$(cd "$build" && pwd)/haldor"
init="$(cd "$build" && pwd)/haldor-init"
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
/usr/bin/python3 -c "import dbfread" 2>/dev/null || { echo "python3-dbfread not installed: skipped"; exit 77; }

sock="haldor-add-$$-$RANDOM"
tm() { tmux -L "$sock" "$@"; }
work=$(mktemp -d)
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t app; }
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: waited for: $1"
  screen
  exit 1
}

"$init" "$work" >/dev/null || { echo "FAIL: haldor-init"; exit 1; }
tm -f /dev/null new-session -d -s app -x 80 -y 25 -c "$work" \
  "env LANG=C.UTF-8 TERM=tmux-256color $app; echo \"exit status \$?\"; sleep 30"
wait_for "to proceed..."
tm send-keys -t app Enter
wait_for "Number of Records:      0"

# Add: account, codes... in the form's order up to the business state.
tm send-keys -t app A
sleep 0.3
tm send-keys -t app -l "a1"
tm send-keys -t app Enter Enter Enter
tm send-keys -t app -l "lopez"
tm send-keys -t app Enter
for _ in 1 2 3 4 5 6; do tm send-keys -t app Enter; done
tm send-keys -t app -l "tx"
sleep 0.3
tm send-keys -t app PageDown
wait_for "Save this record?"
tm send-keys -t app Y
wait_for "Attach a memo to this record?"
tm send-keys -t app N
wait_for "Number of Records:      1"
screen | grep -qF "Lopez" || { echo "FAIL: the new contact is not shown"; screen; exit 1; }
tm send-keys -t app Escape
wait_for "exit status 0"

out=$(cd "$work" && /usr/bin/python3 - <<'PY'
import dbfread
rows = list(dbfread.DBF('NAME.DBF', load=True))
r = rows[0]
print(len(rows), r['ACCT'].strip(), r['LAST'].strip(), r['BSTATE'], r['DATE'] is not None)
PY
)
[ "$out" = "1 A1 Lopez TX True" ] || { echo "FAIL: dbfread read: $out"; exit 1; }
echo "ok: $out"
