#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data directory (default
# ~/haldor-data) when it does not exist, and starts the program in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=${1:-$HOME/haldor-data}
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" build -DCMAKE_BUILD_TYPE=Release
if [ ! -d "$data" ]; then
  mkdir -p "$data"
  "$root/build/haldor-init" "$data"
fi
cd "$data"
exec "$root/build/haldor"
