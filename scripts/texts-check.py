#!/usr/bin/env python3
# Finds each text that a user sees, listed in tests/user_texts.txt, among the program's string literals
# (adjacent literals joined, escapes read) or, for texts a count table composes from parts, in the CSV
# outputs the tests compare byte for byte. Lists the texts not found; exit status 1 when any is missing.
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ["common", "db", "framework", "output", "entry", "ocr", "tabulation", "relvan", "dovimelk"]
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
BETWEEN = re.compile(r'\s*$')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def unescape(text):
    return re.sub(r'\\(x[0-9A-Fa-f]+|.)', lambda m: ESCAPES.get(m.group(1), m.group(0)), text)


def strip_comments(code):
    # Line comments outside literals only: a "//" inside a literal stays.
    out = []
    for line in code.split("\n"):
        cut, quoted, i = len(line), False, 0
        while i < len(line):
            c = line[i]
            if c == "\\" and quoted:
                i += 2
                continue
            if c == '"':
                quoted = not quoted
            elif c == "'" and not quoted:
                end = line.find("'", i + 2 if line[i + 1:i + 2] == "\\" else i + 1)
                i = end + 1 if end > 0 else i + 1
                continue
            elif line.startswith("//", i) and not quoted:
                cut = i
                break
            i += 1
        out.append(line[:cut])
    return "\n".join(out)


def literals(path):
    code = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
    joined, last_end, current = [], None, None
    for m in LITERAL.finditer(code):
        if current is not None and BETWEEN.match(code[last_end:m.start()]):
            current += unescape(m.group(1))
        else:
            if current is not None:
                joined.append(current)
            current = unescape(m.group(1))
        last_end = m.end()
    if current is not None:
        joined.append(current)
    return joined


def main():
    found = []
    for folder in SOURCES:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                found.extend(literals(path))
    outputs = ""
    for path in sorted((ROOT / "tests").rglob("*.csv")):
        outputs += path.read_bytes().decode("cp932", errors="replace")
    missing = []
    for raw in (ROOT / "tests" / "user_texts.txt").read_text(encoding="utf-8").split("\n"):
        if not raw or raw.startswith("#"):
            continue
        where, text = raw.split("\t", 1)
        text = unescape(text)
        ok = any(text in s for s in found) if where == "code" else text in outputs
        if not ok:
            missing.append(f"{where}: {text!r}")
    for line in missing:
        print("texts-check: not found in the", line, file=sys.stderr)
    print(f"texts-check: {len(missing)} of the listed texts missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
