#!/usr/bin/env bash
# Runs `haldor check` and `haldor repair` of build/haldor on a fresh
# installation made by build/haldor-init: sound at first (exit 0); with a
# header's record count lowered check names the damage and exits 1 without
# changing a byte; repair mends it, keeps STATE.DBF.bak, and check is
# satisfied again.
# Usage: check_repair_cli.sh BUILD_DIR
set -u
build=${1:?build directory}
app="$(cd "$build" && pwd)/haldor"
init="$(cd "$build" && pwd)/haldor-init"
[ -x "$app" ] || { echo "missing $app"; exit 1; }
[ -x "$init" ] || { echo "missing $init"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/data" && "$init" "$work/data" >/dev/null 2>&1 || { echo "haldor-init failed"; exit 1; }
out=$("$app" -d "$work/data" check) || fail "check of a fresh installation: exit $? ($out)"

# The count of the state table lowered to 1, as another program might leave
# it: the file then holds more records than its header counts.
table="$work/data/STATE.DBF"
count=$(od -An -tu4 -j4 -N4 "$table" | tr -d ' ')
[ "$count" -ge 2 ] || { echo "STATE.DBF holds $count records"; exit 1; }
printf '\001\000\000\000' | dd of="$table" bs=1 seek=4 conv=notrunc status=none
before=$(sha256sum "$table")
out=$("$app" -d "$work/data" check)
status=$?
[ $status -eq 1 ] || fail "check of a damaged table: exit $status"
echo "$out" | grep -q "STATE.DBF: the file holds $count records but its header counts 1" || fail "check said: $out"
[ "$(sha256sum "$table")" = "$before" ] || fail "check changed STATE.DBF"

out=$("$app" -d "$work/data" repair) || fail "repair: exit $? ($out)"
echo "$out" | grep -q "STATE.DBF: the record count set to the $count records" || fail "repair said: $out"
[ -f "$table.bak" ] || fail "no STATE.DBF.bak"
[ "$(od -An -tu4 -j4 -N4 "$table" | tr -d ' ')" = "$count" ] || fail "the count was not mended"
out=$("$app" -d "$work/data" check) || fail "check after repair: exit $? ($out)"

[ $failures -eq 0 ] && echo "check and repair: all passed"
exit $((failures > 0))
