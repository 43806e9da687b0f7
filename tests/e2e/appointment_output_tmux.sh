#!/usr/bin/env bash
# Recurring appointments and appointment output in the real program: on the
# next Monday (today when it is one) BOB's lunch, then R, ALICE 08:00-08:30
# Standup, Every weekday, ending eleven days later; P, Week, ALL to LPT1 (a
# file destination) prints one block per employee with code page 437 box
# lines and leaves only the four appointment files; P, Selected dates, from
# that Monday to the ending date lists ten Standups and the lunch; S,
# Descriptions, "dent" finds a dentist's appointment a month later and Enter
# moves the calendar to it.
# Usage: appointment_output_tmux.sh BUILD_DIR   (exit 77 without tmux)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "$@" apptout
data="$E2E_WORK/data"
out="$E2E_WORK/lpt1.prn"
e2e_data_dir "$data"

# The days from today to the next Monday, and the dates typed and shown.
to_monday=$(((8 - $(date +%u)) % 7))
monday=$(date -d "+$to_monday day" +%m/%d/%y)
ending=$(date -d "+$((to_monday + 11)) day" +%m%d%y)
ending_shown=$(date -d "+$((to_monday + 11)) day" +%m/%d/%y)

# Waits until the printer file has stopped growing and ends with a form feed.
printed() {
  for _ in $(seq 100); do
    [ -s "$out" ] && [ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\f' ] && return 0
    sleep 0.1
  done
  return 1
}

e2e_start a "$data" HALDOR_LPT1="file:$out"
expect a "to proceed..." "splash" && keys a x
expect a "Number of Records:" "the record screen" || exit 1
keys a O
expect a "Auxiliary Menu" "the auxiliary menu" && keys a A
expect a "CALENDAR OPTIONS" "the calendar" || exit 1

for _ in $(seq "$to_monday"); do keys a Right; done
keys a Enter
expect a "Esc exit without saving" "the entry form on an empty Monday" || exit 1
typed a "BOB"
keys a Enter
typed a "12000100Lunch"
keys a C-w
expect a "BOB      12:00 01:00 Lunch" "BOB's lunch in the day list" || exit 1

keys a R
expect a "Esc exit without saving" "the entry form for R" || exit 1
typed a "ALICE"
keys a Enter
typed a "08000830Standup"
keys a C-w
expect a "Recurring Appointment" "the rule list" || exit 1
expect a "Every weekday" "the weekday rule on a Monday"
keys a Down Down Down Down Down Enter
expect a "Ending date:$monday" "the ending date starting at the day" || exit 1
typed a "$ending"
expect a "ALICE    08:00 08:30 Standup" "ALICE's standup in the day list" || exit 1
keys a Escape
expect a "Appointments for $monday" "the preview of the Monday"

# The week grid for everybody.
keys a P
expect a "Print for week or selected dates" "the print question" && keys a Enter
expect a "Employee ID:" "the employee question" && keys a Enter
printed || fail "the week grid was not printed"
if [ -s "$out" ]; then
  grep -qa $'\xC9\xCD\xCD' "$out" || fail "no code page 437 top line in the week grid"
  [ "$(grep -a $'^\xBAALICE' "$out" | grep -o '08:00-08:30' | wc -l)" -eq 5 ] ||
    fail "ALICE's row does not hold five standups: $(grep -a 'ALICE' "$out")"
  grep -qa $'^\xBABOB' "$out" || fail "no block for BOB"
  [ "$(tr -cd '\f' <"$out" | wc -c)" -eq 1 ] || fail "the week grid is not one page"
fi
wait_gone a "Employee ID:"
left=$(cd "$data" && ls | grep -ci '^appt')
[ "$left" -eq 4 ] || fail "the week grid left files behind: $(ls "$data")"

# The range list from the Monday to the ending date, without comments.
rm -f "$out"
keys a P
expect a "Print for week or selected dates" "the print question" && keys a Right Enter
expect a "Starting date: $monday" "the date range" || exit 1
keys a Enter
typed a "$ending"
expect a "Do you want to include comments" "the comments question" && keys a N
printed || fail "the range list was not printed"
[ "$(grep -ca 'Standup' "$out")" -eq 10 ] || fail "the range list holds $(grep -ca 'Standup' "$out") standups, not 10"
grep -qa "Appointments for $monday through $ending_shown" "$out" || fail "the range list heading: $(head -c 200 "$out")"
grep -qa "BOB $monday  12:00  01:00  Lunch" "$out" || fail "no lunch line in the range list"

# A dentist's appointment a month later, found from today.
keys a PgDn Enter
expect a "Esc exit without saving" "the entry form a month later" || exit 1
typed a "ALICE"
keys a Enter
typed a "09001000Dentist"
keys a C-w
expect a "ALICE    09:00 10:00 Dentist" "the dentist in the day list" && keys a Escape
wait_gone a "recurring appt"
keys a C
keys a S
expect a "Search through descriptions or notes?" "the search question" && keys a Enter
expect a "Text to search for:" "the search text" && typed a "dent" && keys a Enter
expect a 'Finds for "dent"' "the finds list" || exit 1
expect a "09:00 - 10:00 Dentist" "the dentist among the finds"
keys a Enter
wait_gone a 'Finds for "dent"'
# The preview shows the chosen day, not today.
expect a "ALICE    09:00 - 10:00 Dentist" "the calendar on the dentist's day"

keys a Escape
expect a "Index Files" "the auxiliary menu again after the calendar" && keys a Escape
expect a "Next Record" "the command bar" && keys a Escape
expect a "exit status 0" "the program's end"
e2e_finish
