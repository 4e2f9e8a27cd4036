#!/usr/bin/env python3
"""Lists the functions of src/ longer than a limit (default 150 lines), longest first.

A definition starts at the first column and ends at the next line that is a lone "}"; classes,
namespaces and data tables (which end with "};") are not functions."""
import pathlib, re, sys

limit = int(sys.argv[1]) if len(sys.argv) > 1 else 150
root = pathlib.Path(__file__).resolve().parent.parent / 'src'
skip = re.compile(r'^(namespace|class|struct|enum|union|template|using|typedef|extern|static_assert|#|//|/\*|\}|\)|$)')
found = []
for path in sorted(root.rglob('*.cpp')):
    lines = path.read_text(errors='replace').split('\n')
    i = 0
    while i < len(lines):
        line = lines[i]
        if line and not line[0].isspace() and not skip.match(line) and '(' in line:
            j = i
            while j < len(lines) and not lines[j].rstrip().endswith(('{', ';', '}')):
                j += 1
            if j < len(lines) and lines[j].rstrip().endswith('{'):
                k = j + 1
                while k < len(lines) and lines[k] not in ('}', '};'):
                    k += 1
                if k < len(lines) and lines[k] == '}':
                    length = k - i + 1
                    if length > limit:
                        name = re.sub(r'\s+', ' ', ' '.join(lines[i:j + 1]))[:110]
                        found.append((length, f'{path.relative_to(root.parent)}:{i + 1}', name))
                i = k
        i += 1
for length, where, name in sorted(found, reverse=True):
    print(f'{length:5d}  {where}  {name}')
