#!/usr/bin/env bash
# Runs the program build/haldor in a detached 80 x 25 tmux session, twice:
# in an empty directory (the message about missing data files, then back at
# the shell) and in a fresh installation made by build/haldor-init (the
# splash, the index files built after a key, the empty record screen with
# its date at column 71, Esc to leave).
# Usage: app_tmux.sh BUILD_DIR   (exit 77 when tmux is missing)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "${1:?build directory}" app


# --- An empty directory: the five lines, and the shell again. -------------
mkdir "$E2E_WORK/empty"
e2e_start empty "$E2E_WORK/empty"
wait_for empty "exit status" || { fail "the program did not end in an empty directory"; screen empty; }
for line in "System cannot find the necessary database files." "System is terminated...." \
  "Refer to the User Manual to make sure you installed" \
  "the system properly and that you are in the appropriate" \
  "subdirectory -- i.e., where you installed the system."; do
  screen empty | grep -qF -- "$line" || fail "missing line: $line"
done
screen empty | grep -qF "exit status 1" || fail "exit status: $(screen empty | grep 'exit status')"
[ -z "$(ls -A "$E2E_WORK/empty")" ] || fail "files were created: $(ls -A "$E2E_WORK/empty")"

# --- A fresh installation. ------------------------------------------------
e2e_data_dir "$E2E_WORK/data"
e2e_start data "$E2E_WORK/data"
wait_for data "HALDOR'S NAME & ADDRESS SYSTEM" || { fail "no splash"; screen data; }
wait_for data "to proceed..." || fail "no prompt on row 24"
row data 9 | grep -qF "WELCOME TO" || fail "splash row 9: $(row data 9)"
row data 7 | grep -qF "RKS's NAME & ADDRESS" || fail "splash title: $(row data 7)"
top=$(row data 0)
[ "${top:0:10}" = "░░░░░░░░░░" ] || fail "splash background: $top"
[ ! -e "$E2E_WORK/data/LNAME.NTX" ] || fail "an index was built before the key"

tm send-keys -t data x
wait_for data "Number of Records:      0" || { fail "no record screen"; screen data; }
for f in LNAME.NTX COMPANY.NTX ACCT.NTX ST.NTX; do
  [ -e "$E2E_WORK/data/$f" ] || fail "$f was not built"
done
today=$(date +%m/%d/%y)
top=$(row data 0)
[ "${top:71:8}" = "$today" ] || fail "date at column 71: $top"
row data 2 | grep -qF "Account Number:" || fail "row 2: $(row data 2)"
row data 22 | grep -qF "Next Prev Add Update Delete Search Key Table Hard View Query Memo Other Exit" ||
  fail "command bar: $(row data 22)"
row data 24 | grep -qF "Next Record" || fail "message row: $(row data 24)"

# Next on the empty table: the pop-up for a second, then the record screen.
tm send-keys -t data N
wait_for data "Last Record" || fail "no Last Record pop-up"
sleep 1.5
screen data | grep -qF "Last Record" && fail "the pop-up stayed"
row data 22 | grep -qF "Next Prev" || fail "no command bar after the pop-up: $(row data 22)"

tm send-keys -t data Escape
wait_for data "exit status" || { fail "Esc did not end the program"; screen data; }
screen data | grep -qF "exit status 0" || fail "exit status: $(screen data | grep 'exit status')"

if [ "$E2E_FAILURES" -ne 0 ]; then
  echo "$E2E_FAILURES failure(s)"
  exit 1
fi
echo "app on a real terminal: OK"
