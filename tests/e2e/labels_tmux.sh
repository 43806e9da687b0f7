#!/usr/bin/env bash
# Mailing labels in the real program: Other, Produce Reports, Labels &
# Rolodex, New, MAIL makes a 1034-byte label file; the contents
# FIRST+' '+LAST, BADDR1, BCITY, a blank line, BZIP are saved into it;
# Generate Mailing Labels to LPT1 (a file destination) prints each label's
# filled lines moved up and padded to 35, one empty line between labels;
# the test pattern is five lines of 35 "X". A label file of 10 bytes is
# "Not a label file" and is not taken.
# Usage: labels_tmux.sh BUILD_DIR   (exit 77 without tmux or python3-dbf)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "$@" labels
data="$E2E_WORK/data"
out="$E2E_WORK/lpt1.txt"
e2e_data_dir "$data"
e2e_add_contacts "$data" <<'ROWS'
FIRST=Ann|LAST=Archer|BADDR1=1 Main St|BCITY=Boston|BZIP=02101
FIRST=Bob|LAST=Baker|BCITY=Chicago|BZIP=60601
ROWS
head -c 10 /dev/zero >"$data/TEN.LBL"

menu() {  # item 1-12 of the designer's menu
  keys a Home
  for ((i = 1; i < $1; i++)); do keys a Down; done
  keys a Enter
}
printed() {  # waits for the output file to stop growing
  local size=-1
  for _ in $(seq 50); do
    [ -s "$out" ] && [ "$(stat -c %s "$out")" = "$size" ] && return 0
    [ -e "$out" ] && size=$(stat -c %s "$out")
    sleep 0.1
  done
  return 1
}

e2e_start a "$data" HALDOR_LPT1="file:$out"
expect a "to proceed..." "splash" && keys a Enter
expect a "Number of Records:      2" "the record screen" && keys a O
expect a "Auxiliary Menu" "the auxiliary menu" && keys a Down Down Enter
expect a "Labels & Rolodex" "Produce Reports" && keys a Enter
expect a "[Labels/Rolodex]" "the label designer" || exit 1

# The 10-byte file is refused.
menu 1
expect a "Label Files" "the file list"
expect a "TEN.LBL" "the 10-byte file in the list" && keys a Enter
expect a "TEN.LBL: Not a label file" "the refusal" && keys a x
wait_gone a "Not a label file"
expect a "Label file in use  : []" "no file in use"

menu 2
expect a "Name of label file:" "the name prompt"
typed a "mail"
keys a Enter
expect a "Label file in use  : [MAIL.lbl]" "MAIL in use"
[ "$(stat -c %s "$data/MAIL.lbl")" = 1034 ] || fail "MAIL.lbl is not 1034 bytes"

menu 5
expect a "[ EDITING LABEL CONTENTS ]" "the contents editor"
typed a "FIRST+' '+LAST"
keys a Enter
typed a "BADDR1"
keys a Enter
typed a "BCITY"
keys a Enter Enter
typed a "BZIP"
keys a F10
expect a "Save changes ?" "the save question" && keys a Y
expect a "[Labels/Rolodex]" "the designer after saving"
wait_gone a "[ EDITING LABEL CONTENTS ]"
dd if="$data/MAIL.lbl" bs=1 skip=73 count=14 2>/dev/null | grep -qF "FIRST+' '+LAST" || fail "line 1 is not in the file"

menu 7
expect a "Maximum labels to Print (ENTER for rest) :" "the maximum" && keys a Enter
expect a "Number of EACH to print :" "the copies" && keys a Enter
expect a "Are you using individual sheets ?" "the sheets question" && keys a Enter
expect a "Process Complete" "the end of the run" && keys a x
printed || fail "nothing printed"
pad() { printf '\r\n%-35s' "$@"; }
{
  pad "Ann Archer" "1 Main St" "Boston" "02101" ""
  printf '\r\n'
  pad "Bob Baker" "Chicago" "60601" "" ""
  printf '\r\n'
} >"$E2E_WORK/labels.want"
cmp -s "$out" "$E2E_WORK/labels.want" || { fail "the labels differ"; od -c "$out" | head -20; }

rm -f "$out"
menu 6
printed || fail "no test pattern"
{
  for _ in 1 2 3 4 5; do printf '\r\n%s' "$(printf 'X%.0s' $(seq 35))"; done
  printf '\r\n'
} >"$E2E_WORK/pattern.want"
cmp -s "$out" "$E2E_WORK/pattern.want" || { fail "the test pattern differs"; od -c "$out" | head; }
expect a "[Labels/Rolodex]" "the designer after the test pattern"

menu 9
expect a "Pick One:" "Produce Reports after Quit" && keys a Escape
wait_gone a "Pick One:"
expect a "Auxiliary Menu" "the auxiliary menu" && keys a Escape
wait_gone a "Auxiliary Menu"
keys a Escape
expect a "exit status 0" "the program's end"
e2e_finish
