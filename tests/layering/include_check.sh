#!/usr/bin/env bash
# Compiles one line, `#include "HEADER"`, against the include tree a layer is
# built with, and checks the outcome: "visible" wants it to compile, "hidden"
# wants the compiler to find no such header (any other error fails the check).
# Usage: include_check.sh COMPILER INCLUDE_TREE HEADER visible|hidden
set -u
compiler=$1 tree=$2 header=$3 want=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '#include "%s"\n' "$header" > "$dir/probe.cpp"
if "$compiler" -std=c++20 -fsyntax-only -I "$tree" "$dir/probe.cpp" 2> "$dir/errors"; then
  [ "$want" = visible ] && exit 0
  echo "$header compiles in $tree, but that layer must not see it"
  exit 1
fi
if [ "$want" = hidden ] && grep -q "$header: No such file or directory" "$dir/errors"; then
  exit 0
fi
echo "$header in $tree:"
cat "$dir/errors"
exit 1
