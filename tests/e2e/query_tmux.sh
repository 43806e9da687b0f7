#!/usr/bin/env bash
# The query builder in the real program: Query, Build a new query,
# Bus. City, "=   (Equal To)", a typed value, boston, ignore case, DONE;
# "What is current query" shows the text, Count finds both spellings, View
# steps through them (P goes back, "No more matches" after the last); the
# query saved under a description comes back with Restore after a restart.
# An edited text that is nonsense is refused and the query stays.
# Usage: query_tmux.sh BUILD_DIR   (exit 77 without tmux or python3-dbf)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "$@" query
data="$E2E_WORK/data"
e2e_data_dir "$data"
e2e_add_contacts "$data" <<'ROWS'
ACCT=A1|FIRST=Ann|LAST=Archer|BCITY=Boston
ACCT=B2|FIRST=Bob|LAST=Baker|BCITY=BOSTON
ACCT=C3|FIRST=Cy|LAST=Clark|BCITY=Chicago
ROWS
want='(UPPER(BCITY)=UPPER("boston"))'

menu() {  # session item: the builder's menu item 1-11
  keys "$1" Home
  for ((i = 1; i < $2; i++)); do keys "$1" Down; done
  keys "$1" Enter
}
start_builder() {  # session
  expect "$1" "to proceed..." "splash" && keys "$1" Enter
  expect "$1" "Number of Records:      3" "the record screen" && keys "$1" Q
  expect "$1" "[Ad-Hoc Query Builder]" "the builder"
}
current_query() {  # session text
  menu "$1" 8
  expect "$1" "Current QUERY" "What is current query"
  screen "$1" | grep -qF -- "$2" || fail "the current query is not $2: $(screen "$1" | grep -A1 'Current QUERY')"
  keys "$1" x
  wait_gone "$1" "Current QUERY"
}

e2e_start a "$data"
start_builder a || exit 1
menu a 1
expect a "[Database Field List]" "the field list"
for _ in $(seq 14); do keys a Down; done  # Bus. City
keys a Enter
expect a "[Pick Operation]" "the operators" && keys a Enter
expect a "Type in a value to compare" "the value source" && keys a Enter
expect a "VALUE TO COMPARE     (TYPE CHARACTER)" "the value entry"
typed a "boston"
keys a Enter
expect a "Ignore Case-Sensitivity? - YES Recommended" "the case question" && keys a Y
expect a "AND NOT" "the connectives" && keys a Enter
wait_gone a "AND NOT"
expect a "Query Active" "the active query"
current_query a "$want"

menu a 3
expect a "2 matches found" "Count"
keys a x
wait_gone a "[Count matches for Query:]"

menu a 10
expect a "( N )Next  ( P )Prior  ( Q )Quit" "the viewer"
expect a "Last Name: Archer" "the first match"
keys a N
expect a "Last Name: Baker" "the second match"
keys a P
expect a "Last Name: Archer" "P back to the first match"
keys a N
expect a "Last Name: Baker" "N again"
keys a N
expect a "No more matches" "the end of the matches"
keys a x
expect a "[Ad-Hoc Query Builder]" "the builder after the viewer"

# Nonsense typed as the query is refused; the query stays.
menu a 9
expect a "[Edit Query]" "Edit as text"
keys a C-y
typed a '(((( "abc" +'
keys a Enter
expect a "Save ?" "the save question" && keys a Y
expect a "That query doesn't seem to match this database" "the refusal"
keys a x
wait_gone a "[Edit Query]"
current_query a "$want"

menu a 5
expect a "Enter a description for this query" "the description prompt"
typed a "boston people"
keys a Enter
wait_gone a "Enter a description for this query"
menu a 11
expect a "Number of Records:      3" "the record screen after Quit"
keys a Escape
expect a "exit status 0" "the program's end"
[ -e "$data/QUERIES.DBF" ] || fail "QUERIES.DBF was not created"

# After a restart the saved query comes back.
e2e_start b "$data"
start_builder b || exit 1
expect b "No Query Active" "a fresh start without a query"
menu b 6
expect b "[Select Query]" "the stored queries" && expect b "BOSTON PEOPLE" "the saved description"
keys b Enter
wait_gone b "[Select Query]"
current_query b "$want"
menu b 3
expect b "2 matches found" "Count of the restored query"
keys b x
e2e_finish
