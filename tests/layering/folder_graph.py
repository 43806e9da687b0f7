#!/usr/bin/env python3
"""Checks the includes of the whole source tree: no `#include "../...`
(a relative path escapes every include tree the build fences), and no
cycle between folders (a folder that includes another, which includes it
back, directly or through others).

A folder is a library's folder: runtime/X and ui/X for the layers of the
run time and the toolkit, else the top-level folder (find, calendar, app,
tests, ...). runtime/runtime.cpp, the composition root, is the folder
runtime; runtime/runtime.h, which declares the Runtime every layer from
the language up takes, counts with the language, whose headers it
includes.

Usage: folder_graph.py SOURCE_ROOT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    if path == "runtime/runtime.h":
        return "runtime/lang"
    parts = path.split("/")
    if parts[0] in ("runtime", "ui") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def sources(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(top, name), root)


def cycle_from(graph, start):
    """A path start -> ... -> start, or None."""
    stack, seen = [(start, [start])], set()
    while stack:
        node, path = stack.pop()
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                return path + [start]
            if nxt not in seen:
                seen.add(nxt)
                stack.append((nxt, path + [nxt]))
    return None


def main():
    root = sys.argv[1]
    graph, faults = {}, []
    for path in sources(root):
        with open(os.path.join(root, path), errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = m.group(1)
                if header.startswith("../") or "/../" in header:
                    faults.append(f"{path}:{number}: relative include \"{header}\"")
                    continue
                if "/" not in header:
                    continue  # a header beside the file, or a system one
                source, target = folder_of(path), folder_of(header)
                if source != target:
                    graph.setdefault(source, set()).add(target)
    reported = set()
    for start in sorted(graph):
        cycle = cycle_from(graph, start)
        if cycle and frozenset(cycle) not in reported:
            reported.add(frozenset(cycle))
            faults.append("folders include each other: " + " -> ".join(cycle))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
