#!/usr/bin/env python3
"""Printer copies of the Japanese TrueType faces, written into the Wine prefix's font folder.

Wine's PostScript driver names every glyph it sends from the face's 'post' table and reads that whole
table again for each character it prints. The IPA faces name their glyphs by CID ("aj1234") in a table of
about 120 KB: the PDF that comes out has no text to search, and each character costs a large allocation.
A copy keeps the outlines and metrics as they are and changes three tables:
  post  glyph names of the Unicode glyph list rules ("uniXXXX", or "uXXXX" where the long form would not
        fit) for the characters of code page 932, the only ones an ANSI program prints, so that the PDF
        maps its glyphs back to text; the table stays below Wine's large heap blocks
  cvt   padded with unused zero entries past 64 KB: the driver's Type 42 download reads the tables in the
        order cvt, fpgm, glyf, ... and gives up at the first one too long for it; a long cvt stops it
        before it copies and sums the whole glyph table (5 to 8 MB) on every page that uses the face,
        and each page gets only the glyphs it uses (as Type 1)
  name  a family and PostScript name of their own ("<face> Print"), so that the copy does not stand in
        for the installed face
Usage: print-fonts.py OUTPUT_FOLDER FONT_FILE...   Prints the family name of each copy written.
"""
import os
import struct
import sys

POST_LIMIT = 78 * 1024  # Wine's heap maps larger blocks one by one: every character would map and unmap one
CVT_MIN = 0x10000  # tables of this size are too long for the driver's Type 42 header


def read_tables(data):
    if data[:4] not in (b"\x00\x01\x00\x00", b"true"):
        raise ValueError("not a single TrueType face")
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i : 28 + 16 * i])
        tables[tag.decode("latin-1")] = data[offset : offset + length]
    return tables


def checksum(block):
    block += b"\0" * (-len(block) % 4)
    return sum(struct.unpack(">%dI" % (len(block) // 4), block)) & 0xFFFFFFFF


def write_font(tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        table = tables[tag]
        directory += struct.pack(">4sIII", tag.encode("latin-1"), checksum(table), offset + len(body), len(table))
        body += table + b"\0" * (-len(table) % 4)
    font = bytearray(header + directory + body)
    head = 12 + 16 * count + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[: tags.index("head")])
    struct.pack_into(">I", font, head + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def cmap_bmp(cmap):
    """Character to glyph of the Windows Unicode BMP subtable (format 4)."""
    count = struct.unpack(">H", cmap[2:4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i : 12 + 8 * i])
        if platform == 3 and encoding == 1 and struct.unpack(">H", cmap[offset : offset + 2])[0] == 4:
            break
    else:
        raise ValueError("no Unicode cmap")
    t = cmap[offset:]
    segs = struct.unpack(">H", t[6:8])[0] // 2
    ends = struct.unpack(">%dH" % segs, t[14 : 14 + 2 * segs])
    base = 16 + 2 * segs
    starts = struct.unpack(">%dH" % segs, t[base : base + 2 * segs])
    deltas = struct.unpack(">%dh" % segs, t[base + 2 * segs : base + 4 * segs])
    ranges_at = base + 4 * segs
    ranges = struct.unpack(">%dH" % segs, t[ranges_at : ranges_at + 2 * segs])
    glyphs = {}
    for s in range(segs):
        for code in range(starts[s], ends[s] + 1):
            if code == 0xFFFF:
                continue
            if ranges[s] == 0:
                glyph = (code + deltas[s]) & 0xFFFF
            else:
                at = ranges_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                glyph = struct.unpack(">H", t[at : at + 2])[0]
                glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
            if glyph:
                glyphs[code] = glyph
    return glyphs


def cp932_characters():
    """Every character an ANSI program on code page 932 can print, in code order."""
    chars = [chr(c) for c in range(0x20, 0x7F)] + [bytes([b]).decode("cp932") for b in range(0xA1, 0xE0)]
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            try:
                chars.append(bytes([lead, trail]).decode("cp932"))
            except UnicodeDecodeError:
                pass
    return chars


def post_table(original, glyph_count, names):
    index, strings, named = [], bytearray(), 0
    for glyph in range(glyph_count):
        name = names.get(glyph)
        if name is None:
            index.append(0)  # .notdef: a glyph no character of the code page reaches
        else:
            index.append(258 + named)
            named += 1
            strings += bytes([len(name)]) + name.encode("ascii")
    return struct.pack(">I", 0x00020000) + original[4:32] + struct.pack(">%dH" % (glyph_count + 1), glyph_count, *index) + strings


def name_table(original, family, ps_name):
    """A Windows-platform name table: the original's copyright, version and licence, the new names."""
    count, _ = struct.unpack(">HH", original[2:6])
    storage = struct.unpack(">H", original[4:6])[0]
    kept = {}
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(">6H", original[6 + 12 * i : 18 + 12 * i])
        if platform == 3 and encoding == 1 and language == 0x409 and name_id in (0, 5, 13, 14):
            kept[name_id] = original[storage + offset : storage + offset + length]
    own = {1: family, 2: "Regular", 3: ps_name, 4: family, 6: ps_name}
    records = sorted(list(kept.items()) + [(k, v.encode("utf-16-be")) for k, v in own.items()])
    head, text = b"", b""
    for name_id, value in records:
        head += struct.pack(">6H", 3, 1, 0x409, name_id, len(value), len(text))
        text += value
    return struct.pack(">3H", 0, len(records), 6 + 12 * len(records)) + head + text


def printer_copy(path, out_folder, characters):
    tables = read_tables(open(path, "rb").read())
    glyph_count = struct.unpack(">H", tables["maxp"][4:6])[0]
    glyphs = cmap_bmp(tables["cmap"])
    # "uniXXXX", or the shorter form "uXXXX" of the same glyph list rules where the long one is too large.
    for form in ("uni%04X", "u%04X"):
        names = {}
        for ch in characters:
            glyph = glyphs.get(ord(ch))
            if glyph and glyph not in names:
                names[glyph] = form % ord(ch)
        post = post_table(tables["post"], glyph_count, names)
        if len(post) <= POST_LIMIT:
            break
    if len(post) > POST_LIMIT:
        raise ValueError("its glyph names take %d bytes, more than %d" % (len(post), POST_LIMIT))
    family = read_family(tables["name"]) or os.path.splitext(os.path.basename(path))[0]
    tables["post"] = post
    tables["name"] = name_table(tables["name"], family + " Print", family.replace(" ", "") + "-Print")
    cvt = tables.get("cvt ", b"")
    if len(cvt) < CVT_MIN:
        tables["cvt "] = cvt + b"\0" * (CVT_MIN - len(cvt))
    target = os.path.join(out_folder, "print-" + os.path.basename(path))
    with open(target + ".tmp", "wb") as f:
        f.write(write_font(tables))
    os.replace(target + ".tmp", target)
    return family + " Print"


def read_family(name):
    count = struct.unpack(">H", name[2:4])[0]
    storage = struct.unpack(">H", name[4:6])[0]
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(">6H", name[6 + 12 * i : 18 + 12 * i])
        if platform == 3 and encoding == 1 and language == 0x409 and name_id == 1:
            return name[storage + offset : storage + offset + length].decode("utf-16-be")
    return ""


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: print-fonts.py OUTPUT_FOLDER FONT_FILE...")
    characters = cp932_characters()
    failed = False
    for path in sys.argv[2:]:
        try:
            print(printer_copy(path, sys.argv[1], characters))
        except OSError as e:
            print("print-fonts: %s: %s" % (e.filename or path, e.strerror), file=sys.stderr)
            failed = True
        except (ValueError, struct.error) as e:
            print("print-fonts: %s: %s" % (path, e), file=sys.stderr)
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
