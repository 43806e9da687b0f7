#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libsqlite3-dev sqlite3 tmux clang libclang-rt-14-dev libcli11-dev
          libical-dev python3 python3-dbf python3-dbfread abook calcurse python3-vobject python3-icalendar)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  # The outside dBase readers and the address book and calendar peers are
  # wanted by the round-trip tests only, which skip without them; never let
  # them block the build.
  peers=(python3-dbf python3-dbfread abook calcurse python3-vobject python3-icalendar)
  required=()
  for p in "${missing[@]}"; do
    case " ${peers[*]} " in *" $p "*) ;; *) required+=("$p") ;; esac
  done
  if [ ${#required[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${required[@]}"
  fi
  for p in "${peers[@]}"; do
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$p" ||
      echo "$p unavailable: the round-trip tests that need it will skip"
  done
fi
