#!/usr/bin/env python3
"""check-layers.py [ROOT]: fails when an include points up the program's layers
or when files include each other in a cycle.

A folder may include its own files and those of the layers below it. The
feature folders sit side by side; only fileprotect may use antitrack (the
data-protection page shows the web row); the window program (app) and the
console program (cli) sit side by side at the top. The suite's components are separate
programs: the program may include their contract headers, and they may use
common/, never the program's layers. Tests and benchmarks are not checked.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))

# What each program folder may include besides itself.
BELOW = {
    "common": set(),
    "xml": {"common"},
    "suitelink": {"common", "xml"},
    "ui": {"common", "xml", "suitelink"},
    "examine": {"common", "xml", "suitelink", "ui"},
    "clean": {"common", "xml", "suitelink", "ui", "examine"},
    "antitrack": {"common", "xml", "suitelink", "ui", "examine"},
    "guard": {"common", "xml", "suitelink", "ui", "examine"},
    "fileprotect": {"common", "xml", "suitelink", "ui", "examine", "antitrack"},
    "privacycheck": {"common", "xml", "suitelink", "ui", "examine", "clean", "antitrack", "guard", "fileprotect"},
    "app": {"common", "xml", "suitelink", "ui", "examine", "clean", "antitrack", "guard", "fileprotect",
            "privacycheck"},
    # The console program sits beside app/: both at the top, neither using the other.
    "cli": {"common", "xml", "suitelink", "ui", "examine", "clean", "antitrack", "guard", "fileprotect",
            "privacycheck"},
}
# Every program folder may include the suite's contract headers.
SUITE = "suite"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".c")


def sources():
    for folder in list(BELOW) + [SUITE]:
        top = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(top):
            for name in files:
                if name.endswith(SOURCE_EXTENSIONS):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, ROOT).replace(os.sep, "/")


def includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def unit(path):
    """A header and its source count as one."""
    return os.path.splitext(path)[0]


def direction_errors(graph):
    errors = []
    for path, targets in graph.items():
        layer = path.split("/")[0]
        for target in targets:
            target_layer = target.split("/")[0]
            if target_layer == layer:
                continue
            if layer == SUITE:
                allowed = target_layer == "common"
            else:
                allowed = target_layer in BELOW[layer] or target_layer == SUITE
            if not allowed:
                errors.append(f"{path} includes {target}: {layer}/ may not use {target_layer}/")
    return errors


def cycle_errors(graph):
    edges = {}
    for path, targets in graph.items():
        # The suite's components are programs of their own; only the
        # program's layers are held to acyclic files.
        if path.startswith(SUITE + "/"):
            continue
        edges.setdefault(unit(path), set()).update(unit(t) for t in targets if unit(t) != unit(path))
    index, low, on_stack, stack, cycles = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        # Iterative Tarjan: deep include chains must not exhaust Python's stack.
        work = [(node, iter(sorted(edges.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                if len(component) > 1:
                    cycles.append(sorted(component))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return ["include cycle: " + " <-> ".join(c) for c in cycles]


def main():
    graph = {path: [t for t in includes(path) if os.path.exists(os.path.join(ROOT, t))] for path in sources()}
    errors = direction_errors(graph) + cycle_errors(graph)
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} layering error(s)")
        return 1
    print(f"layers hold: {len(graph)} files checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
