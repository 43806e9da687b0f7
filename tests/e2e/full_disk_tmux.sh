#!/usr/bin/env bash
# Adds contacts through the real program in an 80 x 25 tmux session on a
# small file system that fills up: every save either succeeds or says the
# disk is full, the form then keeps what was typed, and afterwards an
# outside reader (python3-dbfread) finds exactly the contacts the program
# said it saved - the header's count covering them, no torn record after
# them.
# Usage: full_disk_tmux.sh BUILD_DIR
#   (exit 77 without tmux, dbfread, or the right to mount a tmpfs)
set -u
export LC_ALL=C.UTF-8
build=${1:?build directory}
app="$(cd "$build" && pwd)/haldor"
init="$(cd "$build" && pwd)/haldor-init"
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
/usr/bin/python3 -c "import dbfread" 2>/dev/null || { echo "python3-dbfread not installed: skipped"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "mounting a tmpfs needs root: skipped"; exit 77; }

sock="haldor-full-$$-$RANDOM"
tm() { tmux -L "$sock" "$@"; }
work=$(mktemp -d)
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null || { rmdir "$disk"; rm -rf "$work"; echo "cannot mount a tmpfs: skipped"; exit 77; }
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  umount "$disk" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t app; }
# Waits until the screen shows one of the texts; prints which (1, 2, ...).
wait_for_any() {
  for _ in $(seq 100); do
    local s n=0
    s=$(screen)
    for text in "$@"; do
      n=$((n + 1))
      if printf '%s' "$s" | grep -qF -- "$text"; then
        echo $n
        return 0
      fi
    done
    sleep 0.1
  done
  echo "FAIL: waited for one of: $*" >&2
  screen >&2
  exit 1
}
wait_for() { wait_for_any "$1" >/dev/null; }

"$init" "$disk" >/dev/null || { echo "FAIL: haldor-init"; exit 1; }
tm -f /dev/null new-session -d -s app -x 80 -y 25 -c "$disk" \
  "env LANG=C.UTF-8 TERM=tmux-256color $app; echo \"exit status \$?\"; sleep 30"
wait_for "to proceed..."
tm send-keys -t app Enter
wait_for "Number of Records:      0"
# The indexes are built; now the disk fills up.
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null

saved=0
full=0
noticed=0
for n in $(seq 40); do
  tm send-keys -t app A
  wait_for "Enter data and press ENTER"
  tm send-keys -t app Enter Enter Enter
  tm send-keys -t app -l "full$n"
  tm send-keys -t app PageDown
  wait_for "Save this record?"
  tm send-keys -t app Y
  outcome=$(wait_for_any "Attach a memo to this record?" "What you typed is still in the form" "is saved, but its index")
  if [ "$outcome" = 3 ]; then
    # Saved; an index could not take it and is rebuilt at the next start.
    noticed=1
    tm send-keys -t app x
    outcome=$(wait_for_any "Attach a memo to this record?")
  fi
  case $outcome in
    1)
      saved=$((saved + 1))
      tm send-keys -t app N
      wait_for "Number of Records: $(printf '%6d' "$saved")"
      ;;
    2)
      full=1
      tm send-keys -t app x
      sleep 0.3
      screen | grep -qF "Full$n" || { echo "FAIL: the typed name is gone from the form"; screen; exit 1; }
      tm send-keys -t app Escape
      wait_for "Number of Records: $(printf '%6d' "$saved")"
      break
      ;;
  esac
done
[ $full -eq 1 ] || { echo "FAIL: the disk never filled"; exit 1; }
tm send-keys -t app Escape
wait_for "exit status 0"
tm kill-server >/dev/null 2>&1

out=$(cd "$disk" && /usr/bin/python3 - <<'PY'
import dbfread, os
t = dbfread.DBF('NAME.DBF')
rows = [r['LAST'].strip() for r in t]
h = t.header
size = os.path.getsize('NAME.DBF')
whole = h.headerlen + h.numrecords * h.recordlen
print(len(rows), h.numrecords, size - whole, ','.join(rows))
PY
)
names=$(seq -s, -f 'Full%g' 1 "$saved")
[ "$saved" -gt 0 ] || names=""
[ "$out" = "$saved $saved 1 $names" ] || { echo "FAIL: after $saved saves dbfread read: $out"; exit 1; }

# With room again, the next start mends what the full disk left behind.
rm -f "$disk/filler"
tm -f /dev/null new-session -d -s app -x 80 -y 25 -c "$disk" \
  "env LANG=C.UTF-8 TERM=tmux-256color $app; echo \"exit status \$?\"; sleep 30"
wait_for "to proceed..."
tm send-keys -t app Enter
wait_for "Number of Records: $(printf '%6d' "$saved")"
tm send-keys -t app Escape
wait_for "exit status 0"
check=$("$app" -d "$disk" check) || { echo "FAIL: check after the next start: $check"; exit 1; }
echo "ok: $saved contacts saved before the disk was full (an index notice: $noticed); dbfread: $out"
