#!/usr/bin/env python3
"""Lists the functions of src/ (sources and headers) longer than a limit (default 150 lines),
longest first.

A definition starts at a line whose signature holds "(" and ends at the next line that is a lone
"}" at the signature's indentation: free functions at the first column, members defined inside
their class indented with it. Classes, namespaces, statements and data tables (which end with
"};") are not functions."""
import pathlib, re, sys

limit = int(sys.argv[1]) if len(sys.argv) > 1 else 150
root = pathlib.Path(__file__).resolve().parent.parent / 'src'
skip = re.compile(r'^(namespace|class|struct|enum|union|template|using|typedef|extern|static_assert|#|//|/\*|\*|\}|\)|:|,|$)')
statement = re.compile(r'^(if|else|for|while|do|switch|case|return|try|catch)\b')


def definitions(lines):
    """(first line, signature's last line, closing line) of each definition."""
    i = 0
    while i < len(lines):
        line = lines[i]
        body = line.lstrip(' ')
        indent = line[:len(line) - len(body)]
        if body and not skip.match(body) and not statement.match(body) and '(' in body:
            j = i
            while j < len(lines) and not lines[j].rstrip().endswith(('{', ';', '}')):
                j += 1
            if j < len(lines) and lines[j].rstrip().endswith('{'):
                k = j + 1
                while k < len(lines) and lines[k] not in (indent + '}', indent + '};'):
                    k += 1
                if k < len(lines) and lines[k] == indent + '}':
                    yield i, j, k
                i = k
        i += 1


found = []
for path in sorted(p for p in root.rglob('*') if p.suffix in ('.cpp', '.h')):
    lines = path.read_text(errors='replace').split('\n')
    for i, j, k in definitions(lines):
        length = k - i + 1
        if length > limit:
            name = re.sub(r'\s+', ' ', ' '.join(l.strip() for l in lines[i:j + 1]))[:110]
            found.append((length, f'{path.relative_to(root.parent)}:{i + 1}', name))
for length, where, name in sorted(found, reverse=True):
    print(f'{length:5d}  {where}  {name}')
