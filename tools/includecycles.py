#!/usr/bin/env python3
# Circles of use between source files and between folders, from the #include lines of the files git
# knows. A header and its source count as one unit, so "a.cpp includes b.h and b.cpp includes a.h"
# is a circle. Usage: includecycles.py [-v] [PREFIX_TO_SKIP ...]; exits 1 when it finds any.
import os
import re
import subprocess
import sys
from collections import defaultdict

args = sys.argv[1:]
verbose = '-v' in args
skip = tuple(a for a in args if a != '-v')
root = subprocess.run(['git', 'rev-parse', '--show-toplevel'], capture_output=True, text=True).stdout.strip()
os.chdir(root)
files = [f for f in subprocess.run(['git', 'ls-files'], capture_output=True, text=True).stdout.split()
         if re.search(r'\.(h|hpp|cpp|cc|c)$', f) and not f.startswith(skip or ('\0',))]
known = set(files)
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def unit(path):
    return re.sub(r'\.(h|hpp|cpp|cc|c)$', '', path)


uses = defaultdict(set)
for f in files:
    for line in open(f, errors='replace'):
        m = include.match(line)
        if not m:
            continue
        for target in (os.path.normpath(os.path.join(os.path.dirname(f), m.group(1))), m.group(1)):
            if target in known:
                if unit(target) != unit(f):
                    uses[unit(f)].add(unit(target))
                break


def circles(graph):
    # Tarjan's strongly connected components, without recursion.
    index, low, stack, on, found, counter = {}, {}, [], set(), [], 0
    for start in sorted(set(graph) | {t for v in graph.values() for t in v}):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    part = []
                    while True:
                        w = stack.pop()
                        on.discard(w)
                        part.append(w)
                        if w == node:
                            break
                    if len(part) > 1:
                        found.append(sorted(part))
            elif child not in index:
                index[child] = low[child] = counter
                counter += 1
                stack.append(child)
                on.add(child)
                work.append((child, iter(sorted(graph.get(child, ())))))
            elif child in on:
                low[node] = min(low[node], index[child])
    return found


folders = defaultdict(set)
for a, targets in uses.items():
    for b in targets:
        if os.path.dirname(a) != os.path.dirname(b):
            folders[os.path.dirname(a)].add(os.path.dirname(b))
any_found = False
for title, graph in (('files', uses), ('folders', folders)):
    for part in circles(graph):
        any_found = True
        print('%s: %s' % (title, ' '.join(part)))
        if verbose:
            for a in part:
                for b in sorted(graph[a] & set(part)):
                    print('    %s -> %s' % (a, b))
sys.exit(1 if any_found else 0)
