#!/usr/bin/env bash
# Printing from the record screen in the real program: Hard, Current record,
# Printer, LPT1 (a file destination) gives 28 "label: value" lines with
# CR LF and one form feed, the record screen unchanged; Hard, Attached Memo
# field, Text File with a name that exists asks before overwriting, and No
# brings the first menu back with the file untouched; LPT2 without a
# destination is "apparently not ready", and Change Printer Port, LPT1
# prints once.
# Usage: hardcopy_tmux.sh BUILD_DIR   (exit 77 without tmux or python3-dbf)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "$@" hardcopy
data="$E2E_WORK/data"
out="$E2E_WORK/lpt1.txt"
e2e_data_dir "$data"
e2e_add_contacts "$data" <<'ROWS'
ACCT=A1|FIRST=Ann|LAST=Archer|COMPANY=Archer Tools|BCITY=Boston|COMMENTS=first line
ROWS

e2e_start a "$data" HALDOR_LPT1="file:$out"
expect a "to proceed..." "splash" && keys a Enter
expect a "Company: Archer Tools" "the record screen" || exit 1
before=$(screen a)

hard() {  # what (Enter: record, Down Enter: memo) where (Enter: printer, Down Enter: file)
  keys a H
  expect a "Hardcopy of:" "the first menu" || return 1
  keys a $1
  expect a "Send hardcopy to:" "the second menu" || return 1
  keys a $2
}

# The current record to LPT1.
hard Enter Enter
expect a "[Printer Port]" "the port chooser" && keys a Enter
for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
wait_gone a "[Printer Port]"
lines=$(tr -cd '\n' <"$out" | wc -c)
[ "$lines" -eq 28 ] || fail "the record printed $lines line breaks, not 28"
[ "$(head -c 2 "$out" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the output does not begin with CR LF"
[ "$(tr -cd '\f' <"$out" | wc -c)" -eq 1 ] || fail "not exactly one form feed"
grep -qa $'^Last Name      : Archer' "$out" || fail "no Last Name line: $(head -c 300 "$out")"
grep -qa $'^Comments       : (memo)\r$' "$out" || fail "the memo is not shown as (memo)"
[ "$(grep -ca $'\r$' "$out")" -eq 28 ] || fail "the lines do not all end with CR"
[ "$(screen a)" = "$before" ] || fail "the record screen changed"

# The memo to a text file that exists: No keeps it and brings the first menu back.
echo "keep me" >"$data/KEEP.TXT"
hard "Down Enter" "Down Enter"
expect a "File to send output to" "the file name prompt"
typed a "keep.txt"
keys a Enter
expect a "exists, and will be overwritten. Continue ?" "the overwrite question" && keys a N
expect a "Hardcopy of:" "the first menu after No"
[ "$(cat "$data/KEEP.TXT")" = "keep me" ] || fail "the file was touched: $(cat "$data/KEEP.TXT")"
keys a Escape
wait_gone a "Hardcopy of:" || fail "Esc did not close the first menu"

# LPT2 leads nowhere: the not-ready menu, then LPT1 instead; printed once.
rm -f "$out"
hard Enter Enter
expect a "[Printer Port]" "the port chooser" && keys a Down Enter
expect a "Printer (LPT2) apparently not ready" "the not-ready menu" && keys a C
expect a "[Printer Port]" "the chooser from the not-ready menu" && keys a Enter
for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
wait_gone a "[Printer Port]"
[ "$(grep -ca "^Acct Num" "$out")" -eq 1 ] || fail "LPT1 got the record $(grep -ca "^Acct Num" "$out") times"

keys a Escape
expect a "exit status 0" "the program's end"
e2e_finish
