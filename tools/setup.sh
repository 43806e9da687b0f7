#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing: as
# root directly, otherwise through sudo when it runs without a password. When
# neither can be done it names the missing packages and the command that
# installs them, and fails only if the build needs one of them.
#
# The libFuzzer targets (HALDOR_FUZZ=ON) also want clang and its sanitizer run
# time; those are checked only with --fuzz or HALDOR_FUZZ=ON in the
# environment (tools/build.sh passes --fuzz when asked to build them).
set -euo pipefail
fuzz=${HALDOR_FUZZ:-OFF}
for arg in "$@"; do
  case $arg in
    --fuzz) fuzz=ON ;;
    *) echo "setup.sh: unknown argument '$arg' (the only one known is --fuzz)" >&2; exit 2 ;;
  esac
done
required=(build-essential cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libsqlite3-dev sqlite3 tmux libcli11-dev libical-dev python3)
case ${fuzz,,} in on|1|true|yes|y) required+=(clang libclang-rt-14-dev) ;; esac
# The outside .DBF readers and the address book and calendar peers are
# wanted by the round-trip tests only, which skip without them; never let
# them block the build.
peers=(python3-dbf python3-dbfread abook calcurse python3-vobject python3-icalendar)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing_required=()
missing_peers=()
for p in "${required[@]}"; do installed "$p" || missing_required+=("$p"); done
for p in "${peers[@]}"; do installed "$p" || missing_peers+=("$p"); done
if [ ${#missing_required[@]} -eq 0 ] && [ ${#missing_peers[@]} -eq 0 ]; then
  exit 0
fi
all=("${missing_required[@]}" "${missing_peers[@]}")

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  if [ ${#missing_required[@]} -gt 0 ]; then
    echo "Missing packages the build needs: ${missing_required[*]}" >&2
  fi
  if [ ${#missing_peers[@]} -gt 0 ]; then
    echo "Missing packages only some round-trip tests use (they skip without them): ${missing_peers[*]}" >&2
  fi
  if command -v sudo >/dev/null 2>&1; then
    echo "This is not root and sudo asks for a password. As root, install them with:" >&2
  else
    echo "This is not root and there is no sudo. As root, install them with:" >&2
  fi
  echo "  apt-get install -y ${all[*]}" >&2
  if [ ${#missing_required[@]} -gt 0 ]; then
    echo "setup.sh: cannot go on without ${missing_required[*]}" >&2
    exit 1
  fi
  exit 0
fi

echo "Installing: ${all[*]}"
"${sudo[@]}" apt-get update -qq
if [ ${#missing_required[@]} -gt 0 ]; then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing_required[@]}"
fi
for p in "${missing_peers[@]}"; do
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" ||
    echo "$p unavailable: the round-trip tests that need it will skip"
done
