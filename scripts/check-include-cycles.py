#!/usr/bin/env python3
"""Fails when the program's own files include one another in a circle.

A .h and its .cpp are one unit: a page whose .cpp includes its container's
header, while the container's header includes the page's, is a circle even
though no header includes itself. Each strongly connected set of more than
one unit is listed with the include lines that bind it. Tests, benchmarks and
build output are left out; every other tracked .h/.cpp counts.

Usage: scripts/check-include-cycles.py [--quiet]   (--quiet: sets and units only)
"""

import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LEFT_OUT = ("tests/", "build/")


def production_files(root):
    out = subprocess.run(["git", "ls-files", "-z", "*.h", "*.cpp"], cwd=root,
                         check=True, capture_output=True).stdout.decode()
    return sorted(p for p in out.split("\0") if p and not p.startswith(LEFT_OUT))


def unit_of(path):
    return os.path.splitext(path)[0]


def resolve(includer, name, by_basename):
    """Includes are written as bare names (or a path below a source folder);
    the includer's own folder wins, as the compiler's search does."""
    candidates = by_basename.get(os.path.basename(name), [])
    candidates = [c for c in candidates if c == name or c.endswith("/" + name)]
    local = os.path.normpath(os.path.join(os.path.dirname(includer), name))
    if local in candidates:
        return [local]
    return candidates


def strongly_connected(graph):
    """Tarjan's algorithm without recursion (a long include chain would
    otherwise reach Python's recursion limit)."""
    index, low, on_stack, stack, sets = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                sets.append(sorted(members))
    return sets


def main():
    quiet = "--quiet" in sys.argv[1:]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    files = production_files(root)
    by_basename = {}
    for path in files:
        by_basename.setdefault(os.path.basename(path), []).append(path)

    graph = {unit_of(p): set() for p in files}
    lines = {}  # (from unit, to unit) -> first include line that makes the edge
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                for target in resolve(path, match.group(1), by_basename):
                    a, b = unit_of(path), unit_of(target)
                    if a != b:
                        graph[a].add(b)
                        lines.setdefault((a, b), f"{path}:{number}: {match.group(1)}")

    circles = sorted((s for s in strongly_connected(graph) if len(s) > 1),
                     key=lambda s: (-len(s), s))
    if not circles:
        print("include circles: none")
        return 0
    units = sum(len(s) for s in circles)
    for n, members in enumerate(circles, 1):
        print(f"circle {n} ({len(members)} units): {' '.join(members)}")
        if quiet:
            continue
        inside = set(members)
        for a in members:
            for b in sorted(graph[a] & inside):
                print(f"    {lines[(a, b)]}")
    print(f"include circles: {len(circles)} sets, {units} units "
          "(a page or dialog should reach its container through a small host interface)")
    return 1


if __name__ == "__main__":
    sys.exit(main())
