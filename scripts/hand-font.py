#!/usr/bin/env python3
"""The handwriting face "NALOTESK": a copy of a freely licensed longhand-style TrueType face under that name.

The source is Debian's fonts-kiloji ("kiloji", BSD-3-Clause: modified copies may be made and shipped under
another name, its copyright and licence kept). The copy keeps every table but 'name', which gets the family
"NALOTESK" and keeps the original's copyright, version and licence records.
Usage: hand-font.py OUTPUT_FILE [SOURCE_FONT]
"""
import importlib.util
import os
import sys

SOURCE = "/usr/share/fonts/truetype/kiloji/kiloji.ttf"
FAMILY = "NALOTESK"


def fonts_module():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "print-fonts.py")
    spec = importlib.util.spec_from_file_location("print_fonts", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: hand-font.py OUTPUT_FILE [SOURCE_FONT]")
    target = sys.argv[1]
    source = sys.argv[2] if len(sys.argv) == 3 else SOURCE
    fonts = fonts_module()
    try:
        with open(source, "rb") as f:
            tables = fonts.read_tables(f.read())
        tables["name"] = fonts.name_table(tables["name"], FAMILY, FAMILY)
        data = fonts.write_font(tables)
    except OSError as e:
        sys.exit("hand-font: %s: %s (scripts/setup.sh installs fonts-kiloji)" % (source, e.strerror))
    except (ValueError, KeyError) as e:
        sys.exit("hand-font: %s: %s" % (source, e))
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target + ".tmp", "wb") as f:
        f.write(data)
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
