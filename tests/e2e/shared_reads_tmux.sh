#!/usr/bin/env bash
# Two copies of the real program on one data directory: the first walks
# through the contacts with Next (each move reads under the index read
# lock, which it keeps for a moment) and then waits for a key; the second
# adds a contact meanwhile. The save must not wait for the first copy (the
# lock it would wait for gives up after 5 s), and the first copy counts the
# new contact at its next move.
# Usage: shared_reads_tmux.sh BUILD_DIR   (exit 77 without tmux or python3-dbf)
set -u
source "$(dirname "$0")/lib/tmux_session.sh"
e2e_setup "${1:?build directory}" shared

e2e_data_dir "$E2E_WORK/data"
for i in $(seq 10 49); do echo "ACCT=N$i|LAST=Name$i|FIRST=F$i|BSTATE=MA"; done | e2e_add_contacts "$E2E_WORK/data"

e2e_start reader "$E2E_WORK/data"
expect reader "to proceed..." "reader splash"
keys reader x
expect reader "Number of Records:     40" "reader record screen"
for _ in $(seq 15); do keys reader N; done
expect reader "Name25" "reader after fifteen moves"

e2e_start writer "$E2E_WORK/data"
expect writer "to proceed..." "writer splash"
keys writer x
expect writer "Number of Records:     40" "writer record screen"
keys writer A
sleep 0.3
typed writer "a1"
keys writer Enter Enter Enter
typed writer "aaron"
keys writer Enter
for _ in 1 2 3 4 5 6; do keys writer Enter; done
typed writer "tx"
sleep 0.3
keys writer PageDown
expect writer "Save this record?" "writer's save question"
started=$(date +%s%N)
keys writer Y
expect writer "Attach a memo to this record?" "writer's memo question after the save"
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$took_ms" -lt 3000 ] || fail "the save waited ${took_ms} ms for the other copy"
keys writer N
expect writer "Number of Records:     41" "writer's count after the save"

keys reader N
expect reader "Number of Records:     41" "reader's count at its next move"

keys reader Escape
keys writer Escape
expect reader "exit status 0" "reader's end"
expect writer "exit status 0" "writer's end"
e2e_finish
