#!/usr/bin/env python3
"""Compiles one line, `#include "HEADER"`, with the compile line the build
gives a source file of LAYER (taken from compile_commands.json, so with the
include directories the library really has, inherited ones included) and
checks the outcome: "visible" wants it to compile, "hidden" wants the
compiler to find no such header (any other error fails the check).

Usage: include_check.py COMPILE_COMMANDS SOURCE_ROOT LAYER HEADER visible|hidden
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# Flags that name the object or its dependency file: not wanted for a probe.
DROP_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ", "-c"}
DROP = {"-MD", "-MMD"}


def layer_entry(commands, root, layer):
    """The compile command of one source of the library built from LAYER."""
    folder = os.path.join(root, layer)
    for entry in commands:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if layer == "runtime":
            if path == os.path.join(root, "runtime", "runtime.cpp"):
                return entry
        elif path.startswith(folder + os.sep):
            return entry
    return None


def probe_command(entry, probe):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word in DROP_WITH_VALUE:
            skip = True
            continue
        if word in DROP or word == entry["file"]:
            continue
        out.append(word)
    return out + ["-fsyntax-only", probe]


def main():
    commands_file, root, layer, header, want = sys.argv[1:6]
    with open(commands_file) as f:
        commands = json.load(f)
    entry = layer_entry(commands, os.path.realpath(root), layer)
    if entry is None:
        print(f"no source of {layer} in {commands_file}")
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        probe = os.path.join(tmp, "probe.cpp")
        with open(probe, "w") as f:
            f.write(f'#include "{header}"\n')
        run = subprocess.run(probe_command(entry, probe), cwd=entry["directory"],
                             capture_output=True, text=True)
    if run.returncode == 0:
        if want == "visible":
            return 0
        print(f"{header} compiles in {layer}, but that layer must not see it")
        return 1
    if want == "hidden" and f"{header}: No such file or directory" in run.stderr:
        return 0
    print(f"{header} in {layer}:\n{run.stderr}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
