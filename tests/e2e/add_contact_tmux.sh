#!/usr/bin/env bash
# Adds a contact through the real program in an 80 x 25 tmux session and
# reads it back from NAME.DBF with an outside dBase reader (python3-dbfread):
# the record the user saved is on disk, field for field, in a table other
# tools open.
# Usage: add_contact_tmux.sh BUILD_DIR   (exit 77 without tmux or dbfread)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "${1:?build directory}" add
/usr/bin/python3 -c "import dbfread" 2>/dev/null || { echo "python3-dbfread not installed: skipped"; exit 77; }

# Waits for TEXT on the screen of session app; else says so, shows the
# screen and ends the test.
wait_or_exit() {
  wait_for app "$1" && return 0
  echo "FAIL: waited for: $1"
  screen app
  exit 1
}

"$E2E_INIT" "$E2E_WORK" >/dev/null || { echo "FAIL: haldor-init"; exit 1; }
e2e_start app "$E2E_WORK"
wait_or_exit "to proceed..."
tm send-keys -t app Enter
wait_or_exit "Number of Records:      0"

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
wait_or_exit "Save this record?"
tm send-keys -t app Y
wait_or_exit "Attach a memo to this record?"
tm send-keys -t app N
wait_or_exit "Number of Records:      1"
screen app | grep -qF "Lopez" || { echo "FAIL: the new contact is not shown"; screen app; exit 1; }
tm send-keys -t app Escape
wait_or_exit "exit status 0"

out=$(cd "$E2E_WORK" && /usr/bin/python3 - <<'PY'
import dbfread
rows = list(dbfread.DBF('NAME.DBF', load=True))
r = rows[0]
print(len(rows), r['ACCT'].strip(), r['LAST'].strip(), r['BSTATE'], r['DATE'] is not None)
PY
)
[ "$out" = "1 A1 Lopez TX True" ] || { echo "FAIL: dbfread read: $out"; exit 1; }
echo "ok: $out"
