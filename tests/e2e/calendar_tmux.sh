#!/usr/bin/env bash
# Two copies of build/haldor on one fresh installation, each in a detached
# 80 x 25 tmux session: the first opens Other, Appointments (the four
# appointment files appear), adds ALICE 09:00-10:00 Dentist, is refused
# ALICE 09:30-09:45 as a conflict and takes BOB at the same time; the second
# copy, started afterwards in the same directory, shows ALICE's appointment
# in its preview of the day.
# Usage: calendar_tmux.sh BUILD_DIR   (exit 77 when tmux is missing)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "${1:?build directory}" cal

start() {  # session: the program on the record screen, then Other, Appointments
  e2e_start "$1" "$E2E_WORK/data"
  wait_for "$1" "to proceed..." || { fail "$1: no splash"; screen "$1"; }
  tm send-keys -t "$1" x
  wait_for "$1" "Number of Records:" || { fail "$1: no record screen"; screen "$1"; }
  tm send-keys -t "$1" O
  wait_for "$1" "Auxiliary Menu" || { fail "$1: no auxiliary menu"; screen "$1"; }
  tm send-keys -t "$1" A
  wait_for "$1" "CALENDAR OPTIONS" || { fail "$1: no calendar"; screen "$1"; }
}

e2e_data_dir "$E2E_WORK/data"

start first
for f in APPT.DBF APPT.DBT APPTDATE.NTX APPTUSER.NTX; do
  [ -e "$E2E_WORK/data/$f" ] || fail "$f was not created"
done
[ ! -e "$E2E_WORK/data/TEMPAPPT.DBF" ] || fail "TEMPAPPT.DBF was left behind"

tm send-keys -t first Enter
wait_for first "Esc exit without saving" || { fail "no entry form on an empty day"; screen first; }
tm send-keys -t first ALICE Enter 0900 1000 Dentist C-w
wait_for first "ALICE    09:00 10:00 Dentist" || { fail "ALICE not listed"; screen first; }
tm send-keys -t first A
wait_for first "Esc exit without saving" || fail "no entry form for A"
tm send-keys -t first ALICE Enter 0930 0945 Filling C-w
wait_for first "This appointment creates a conflict and thus cannot be added" || { fail "no conflict"; screen first; }
tm send-keys -t first Enter
sleep 0.3
tm send-keys -t first A
wait_for first "Esc exit without saving" || fail "no entry form for BOB"
tm send-keys -t first BOB Enter 0930 0945 Filling C-w
wait_for first "BOB      09:30 09:45 Filling" || { fail "BOB not listed"; screen first; }
screen first | grep -qF "ALICE    09:30" && fail "ALICE's conflicting appointment was stored"

start second
wait_for second "ALICE    09:00 - 10:00 Dentist" || { fail "the second copy does not show ALICE"; screen second; }
wait_for second "BOB      09:30 - 09:45 Filling" || fail "the second copy does not show BOB"

[ "$E2E_FAILURES" -eq 0 ] && echo "calendar_tmux: all checks passed"
exit $((E2E_FAILURES > 0))
