#!/usr/bin/env bash
# Builds into DIR (default build/) with optional extra CMake arguments. The
# configure step is quiet unless it fails, when its whole output is shown.
# Asked for the libFuzzer targets (-DHALDOR_FUZZ=ON), it first has
# tools/setup.sh check for the clang packages they need.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
for arg in "$@"; do
  case $arg in
    -DHALDOR_FUZZ=* | -DHALDOR_FUZZ:BOOL=*)
      value=${arg#*=}
      case ${value,,} in on|1|true|yes|y) bash tools/setup.sh --fuzz ;; esac ;;
  esac
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S . -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
  cat "$log" >&2
  echo "build.sh: configuring $dir failed (output above)" >&2
  exit 1
fi
ninja -C "$dir"
