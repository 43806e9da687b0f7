#!/usr/bin/env bash
# The column list and the to-do list on the real program in tmux: Other,
# Produce Reports, Reports & Lists with Acct Num and Last Name written to a
# text file typed as "report" (REPORT.TXT: the dated heading, "Page #  1",
# the two columns in last-name order, CR LF lines); then Other, ToDo List:
# "Call Bob" at priority 7 and "Plan" at 10, Plan listed first, Plan
# deleted, Q packs ("PACKING....") and one task is left; with a second copy
# of the program in its to-do list, the pack on leaving is refused and the
# mark kept; the contacts come back in last-name order on the first record.
# Usage: todo_lists_tmux.sh BUILD_DIR   (exit 77 when tmux or python3-dbf is missing)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "${1:?build directory}" todo-lists

data="$E2E_WORK/data"
e2e_data_dir "$data"
e2e_add_contacts "$data" <<'ROWS'
ACCT=A300|LAST=Zeta|FIRST=Zoe
ACCT=A100|LAST=Adams|FIRST=Al
ACCT=A200|LAST=Miller|FIRST=Mo
ROWS

e2e_start p "$data"
expect p "to proceed..." "splash" || e2e_finish
keys p x
expect p "Number of Records:      3" "record screen" || e2e_finish

# --- Reports & Lists: two columns to REPORT.TXT. --------------------------
keys p O
expect p "Auxiliary Menu" "Other"
keys p P
expect p "Pick One:" "Produce Reports"
keys p R
expect p "[Ad-Hoc Report Builder]" "Reports & Lists"
keys p P
expect p "[Enter - Select/Deselect Fields]" "field picker"
keys p Enter                                               # Acct Num
expect p "Acct Num," "Acct Num picked"
keys p Down Down Down Down Down Down Down Enter            # Last Name
expect p "Acct Num,Last Name," "Last Name picked"
keys p F10
wait_gone p "[Enter - Select/Deselect Fields]" || fail "F10 did not end the picker"
keys p O
expect p "[Send to: ]" "Output list"
keys p T
expect p "[Record Selection]" "Text File"
keys p A
expect p "Maximum line length:" "the text file's settings"
keys p Enter Enter Enter
expect p "Print/Write/Display list now ?" "the question"
keys p Enter
expect p "File name to write to:" "the file name"
typed p report
keys p Enter
expect p "File will be sent to disk as REPORT.TXT" "the name with .TXT"
keys p x
wait_gone p "File will be sent" || fail "the message stayed"
expect p "[Ad-Hoc Report Builder]" "back in the list builder"

report="$data/REPORT.TXT"
if [ ! -f "$report" ]; then
  fail "no REPORT.TXT: $(ls "$data")"
else
  # Every line is CR LF and its text: the file begins with the line break.
  [ "$(head -c 2 "$report" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "REPORT.TXT does not begin with CR LF"
  mapfile -t lines < <(tail -c +3 "$report" | sed 's/\r$//')
  heading="$(date '+%B %-d, %Y')"
  [ "${lines[2]}" = "$heading$(printf '%*s' $((78 - ${#heading} - 9)) '')Page #  1" ] ||
    fail "heading: '${lines[2]}'"
  [ "${lines[3]}" = "$(printf '%078d' 0 | tr 0 -)" ] || fail "rule: '${lines[3]}'"
  [ "${lines[4]}" = "Acct Num Last Name       " ] || fail "captions: '${lines[4]}'"
  [ "${lines[6]}" = "A100     Adams           " ] || fail "first row: '${lines[6]}'"
  [ "${lines[7]}" = "A200     Miller          " ] || fail "second row: '${lines[7]}'"
  [ "${lines[8]}" = "A300     Zeta            " ] || fail "third row: '${lines[8]}'"
  [ "${#lines[@]}" -eq 9 ] || fail "${#lines[@]} lines in REPORT.TXT"
fi
keys p Q
expect p "Pick One:" "Quit back to the reports menu"
keys p Escape
expect p "Auxiliary Menu" "Esc back to the auxiliary menu"

# --- ToDo List: two tasks, one deleted and packed away. -------------------
keys p T
expect p " Todo Manager " "ToDo List" || e2e_finish
keys p A
typed p "Call Bob"
keys p Enter Enter
typed p 7
keys p PgDn
expect p "│Call Bob                       │" "the first task in the list"
keys p A
typed p Plan
keys p Enter Enter
typed p 10
keys p PgDn
expect p "│Plan                           │" "the second task in the list"
[[ "$(row p 3)" == "│Plan "* ]] || fail "row 3: $(row p 3)"
[[ "$(row p 4)" == "│Call Bob "* ]] || fail "row 4: $(row p 4)"
row p 3 | grep -qF "│ 10 " || fail "priority 10: $(row p 3)"
row p 4 | grep -qF "│  7 " || fail "priority 7 stored as ' 7': $(row p 4)"
keys p D
expect p "Delete Record" "the deletion question"
keys p Enter
expect p "*Plan" "the marked task"
keys p Q
expect p "PACKING...." "the pack on leaving"
expect p "Auxiliary Menu" "back in the auxiliary menu"
/usr/bin/python3 -c '
import sys, dbf
t = dbf.Table(sys.argv[1]); t.open()
print("|".join(r.item.strip() + "=" + r.priority for r in t))
' "$data/TODO.DBF" >"$E2E_WORK/todo.txt" 2>&1 || fail "TODO.DBF unreadable: $(cat "$E2E_WORK/todo.txt")"
[ "$(cat "$E2E_WORK/todo.txt")" = "Call Bob= 7" ] || fail "TODO.DBF holds: $(cat "$E2E_WORK/todo.txt")"

# A second copy of the program holds the to-do table open: the pack on
# leaving is refused with a message and the mark stays.
e2e_start q "$data"
expect q "to proceed..." "the second copy's splash"
keys q x
expect q "Number of Records:      3" "the second copy's record screen"
keys q O
expect q "Auxiliary Menu" "the second copy's Other"
keys q T
expect q "│Call Bob                       │" "the second copy's to-do list"
keys p T
expect p "│Call Bob                       │" "the to-do list again"
keys p D
expect p "Delete Record" "the second deletion question"
keys p Enter
expect p "*Call Bob" "the marked task"
keys p Q
expect p "Another user has TODO.DBF open: it was not packed." "the refused pack"
keys p x
expect p "Auxiliary Menu" "back in the auxiliary menu after the refused pack"
keys q Q
expect q "Auxiliary Menu" "the second copy leaves its to-do list"
/usr/bin/python3 -c '
import sys, dbf
t = dbf.Table(sys.argv[1]); t.open()
print("|".join(r.item.strip() + ("*" if dbf.is_deleted(r) else "") for r in t))
' "$data/TODO.DBF" >"$E2E_WORK/todo.txt" 2>&1 || fail "TODO.DBF unreadable: $(cat "$E2E_WORK/todo.txt")"
[ "$(cat "$E2E_WORK/todo.txt")" = "Call Bob*" ] || fail "TODO.DBF after the refused pack: $(cat "$E2E_WORK/todo.txt")"

# The contacts again in last-name order on the first record.
keys p Escape
expect p "Last Name: Adams" "the first contact by last name"
keys p Escape
expect p "exit status 0" "Esc on the command bar"
e2e_finish
