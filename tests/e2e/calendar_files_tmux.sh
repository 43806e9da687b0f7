#!/usr/bin/env bash
# The appointment files of the real program as other tools see them, and a
# directory setting that cannot be used: ALICE 09:00-10:00 and BOB at
# 09:30-09:45 entered through the day list (ALICE 09:30-09:45 refused) are
# exactly the two records an outside dBase reader (python3-dbfread) finds in
# APPT.DBF; with HALDOR_APPTDIR naming a directory that is not there, Other,
# Appointments says the files cannot be opened and the program goes on.
# (calendar_tmux.sh drives two copies sharing the calendar.)
# Usage: calendar_files_tmux.sh BUILD_DIR   (exit 77 when tmux is missing)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "$@" calendar-files
data="$E2E_WORK/data"
e2e_data_dir "$data"
month=$(date +'%B %Y')

open_calendar() {  # session
  expect "$1" "to proceed..." "splash" && keys "$1" Enter
  expect "$1" "Number of Records:" "record screen" && keys "$1" O
  expect "$1" "Auxiliary Menu" "auxiliary menu" && keys "$1" End Up Enter
}

add() {  # user start end brief
  keys a A
  expect a "Ctrl-W" "entry form for $1 $2" || return
  typed a "$1"
  keys a Enter
  typed a "$2$3$4"
  keys a C-w
}

e2e_start a "$data"
open_calendar a
expect a "CALENDAR OPTIONS" "calendar" || exit 1
screen a | grep -qF "$month" || fail "the grid is not the current month: $(row a 1)"
for f in APPT.DBF APPT.DBT APPTDATE.NTX APPTUSER.NTX; do
  [ -e "$data/$f" ] || fail "$f was not created"
done
[ ! -e "$data/TEMPAPPT.DBF" ] || fail "TEMPAPPT.DBF was left behind"

keys a Enter  # today has nothing: the form opens at once
expect a "Ctrl-W" "the entry form on an empty day"
typed a "alice"
keys a Enter
typed a "09001000Dentist"
keys a C-w
expect a "ALICE    09:00 10:00 Dentist" "ALICE's appointment in the list"

add alice 0930 0945 Overlap
expect a "This appointment creates a conflict and thus cannot be added" "the conflict message"
keys a Enter
wait_gone a "creates a conflict" || fail "the conflict message stayed"
add bob 0930 0945 Review
expect a "BOB      09:30 09:45 Review" "BOB's appointment at the same time"
screen a | grep -qF "Overlap" && fail "the refused appointment was stored"

keys a Escape
wait_for a "Appointments for" || fail "the day list did not close"
keys a Escape
expect a "Number of Records:" "the record screen after the calendar"

# The files read by an outside dBase reader.
if /usr/bin/python3 -c "import dbfread" 2>/dev/null; then
  rows=$(/usr/bin/python3 -c '
import sys, dbfread
for r in dbfread.DBF(sys.argv[1] + "/APPT.DBF"):
    print(r["USERID"].strip(), r["TIME"], r["ENDTIME"], r["BRIEF"].strip())
' "$data")
  [ "$rows" = $'ALICE 09:00 10:00 Dentist\nBOB 09:30 09:45 Review' ] || fail "APPT.DBF holds: $rows"
fi

# An appointment directory that is not there: a message, not the end.
e2e_start c "$data" HALDOR_APPTDIR="$E2E_WORK/no/such/dir"
open_calendar c
expect c "The appointment files cannot be opened" "the message for a missing directory"
keys c Enter
expect c "Number of Records:" "the record screen after the message"
screen c | grep -qF "exit status" && fail "the program ended"
[ ! -e "$E2E_WORK/no" ] || fail "the missing directory was created"

e2e_finish
