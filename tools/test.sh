#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: the
# optimised build, then the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer. Both builds treat a compiler warning as an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
bash tools/setup.sh
bash tools/build.sh build -DCMAKE_BUILD_TYPE=Release -DHALDOR_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
bash tools/build.sh build-asan -DHALDOR_SANITIZE=ON -DHALDOR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DHALDOR_WERROR=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" --timeout 900 -E '^e2e_')
