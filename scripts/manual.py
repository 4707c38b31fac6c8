#!/usr/bin/env python3
"""Sets one manual into PDF: its source (UTF-8, a few marks of Markdown) laid out on A4 pages with Pango and
Cairo (Debian's libpangocairo-1.0-0), which keep the text as text, searchable and copyable, and embed the
subset of the Japanese face (IPAexGothic) that the pages use; the screenshots are PNG files of a folder.

Source marks, each at the start of a line:
  # title               the manual's title (first page)
  ## heading            a chapter, in the PDF's outline
  ### heading           a section, in the outline under its chapter
  - text                a bullet
  1. text               a numbered step (the number as written)
  ![caption](name)      the screenshot name.png of the shots folder, with its caption
  | message | what to do |   a row of a two-column table (the first row is its header)
  > text                a note in a frame
  a blank line ends a paragraph; **text** is bold, `text` a button or key.
A screenshot that is missing is drawn as a frame that says so, and named on standard error.
Usage:
  manual.py build PROGRAM_FOLDER SOURCE_FOLDER SHOT_FOLDER...
      every SOURCE_FOLDER/NAME.md into PROGRAM_FOLDER/マニュアル/NAME.PDF, from the screenshots of the shot
      folders that their manifests vouch for (taken from the programs of PROGRAM_FOLDER, unchanged since)
  manual.py manifest SHOT_FOLDER PROGRAM_FOLDER
      the manifest of the screenshots (NN_name.bmp) of a shot folder: the programs' hashes and each picture's
  manual.py pixels FILE...
      the hash of each picture's pixels (BMP, PPM, PGM, PBM), as the manifest holds it
"""
import ctypes
import ctypes.util
import hashlib
import html
import os
import re
import shutil
import struct
import sys
import tempfile
import zlib

cairo = ctypes.CDLL(ctypes.util.find_library("cairo") or "libcairo.so.2")
pango = ctypes.CDLL(ctypes.util.find_library("pango-1.0") or "libpango-1.0.so.0")
pangocairo = ctypes.CDLL(ctypes.util.find_library("pangocairo-1.0") or "libpangocairo-1.0.so.0")
gobject = ctypes.CDLL(ctypes.util.find_library("gobject-2.0") or "libgobject-2.0.so.0")

P = ctypes.c_void_p
for name, res, args in [
    ("cairo_pdf_surface_create", P, [ctypes.c_char_p, ctypes.c_double, ctypes.c_double]),
    ("cairo_pdf_surface_set_metadata", None, [P, ctypes.c_int, ctypes.c_char_p]),
    ("cairo_pdf_surface_add_outline", ctypes.c_int, [P, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]),
    ("cairo_create", P, [P]),
    ("cairo_destroy", None, [P]),
    ("cairo_surface_finish", None, [P]),
    ("cairo_surface_destroy", None, [P]),
    ("cairo_surface_status", ctypes.c_int, [P]),
    ("cairo_show_page", None, [P]),
    ("cairo_move_to", None, [P, ctypes.c_double, ctypes.c_double]),
    ("cairo_line_to", None, [P, ctypes.c_double, ctypes.c_double]),
    ("cairo_rectangle", None, [P, ctypes.c_double, ctypes.c_double, ctypes.c_double, ctypes.c_double]),
    ("cairo_set_source_rgb", None, [P, ctypes.c_double, ctypes.c_double, ctypes.c_double]),
    ("cairo_set_line_width", None, [P, ctypes.c_double]),
    ("cairo_stroke", None, [P]),
    ("cairo_fill", None, [P]),
    ("cairo_save", None, [P]),
    ("cairo_restore", None, [P]),
    ("cairo_translate", None, [P, ctypes.c_double, ctypes.c_double]),
    ("cairo_scale", None, [P, ctypes.c_double, ctypes.c_double]),
    ("cairo_set_source_surface", None, [P, P, ctypes.c_double, ctypes.c_double]),
    ("cairo_paint", None, [P]),
    ("cairo_image_surface_create_from_png", P, [ctypes.c_char_p]),
    ("cairo_image_surface_get_width", ctypes.c_int, [P]),
    ("cairo_image_surface_get_height", ctypes.c_int, [P]),
]:
    f = getattr(cairo, name)
    f.restype, f.argtypes = res, args
for lib, name, res, args in [
    (pangocairo, "pango_cairo_create_layout", P, [P]),
    (pangocairo, "pango_cairo_show_layout_line", None, [P, P]),
    (pango, "pango_font_description_from_string", P, [ctypes.c_char_p]),
    (pango, "pango_font_description_free", None, [P]),
    (pango, "pango_layout_set_font_description", None, [P, P]),
    (pango, "pango_layout_set_width", None, [P, ctypes.c_int]),
    (pango, "pango_layout_set_wrap", None, [P, ctypes.c_int]),
    (pango, "pango_layout_set_markup", None, [P, ctypes.c_char_p, ctypes.c_int]),
    (pango, "pango_layout_set_spacing", None, [P, ctypes.c_int]),
    (pango, "pango_layout_get_iter", P, [P]),
    (pango, "pango_layout_iter_free", None, [P]),
    (pango, "pango_layout_iter_next_line", ctypes.c_int, [P]),
    (pango, "pango_layout_iter_get_line_readonly", P, [P]),
    (pango, "pango_layout_iter_get_baseline", ctypes.c_int, [P]),
    (pango, "pango_layout_iter_get_line_yrange", None, [P, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]),
    (gobject, "g_object_unref", None, [P]),
]:
    f = getattr(lib, name)
    f.restype, f.argtypes = res, args

PAGE_W, PAGE_H = 595.28, 841.89  # A4 in points
LEFT, RIGHT, TOP, BOTTOM = 62.0, 62.0, 64.0, 64.0
WIDTH = PAGE_W - LEFT - RIGHT
SCALE = 1024.0  # Pango units a point
FACE = "IPAexGothic"
INK = (0.1, 0.1, 0.12)
ACCENT = (0.09, 0.33, 0.55)


def markup(text):
    """The source's inline marks as Pango markup: **bold**, `button`."""
    out, pos = [], 0
    for m in re.finditer(r"\*\*(.+?)\*\*|`(.+?)`", text):
        out.append(html.escape(text[pos : m.start()], quote=False))
        if m.group(1) is not None:
            out.append("<b>%s</b>" % html.escape(m.group(1), quote=False))
        else:
            out.append('<span foreground="#17548c"><b>［%s］</b></span>' % html.escape(m.group(2), quote=False))
        pos = m.end()
    out.append(html.escape(text[pos:], quote=False))
    return "".join(out)


def joined(lines):
    """Lines of one paragraph joined: Japanese runs without a space, Latin words with one."""
    text = ""
    for line in lines:
        line = line.strip()
        if text and line and ord(text[-1]) < 0x3000 and ord(line[0]) < 0x3000:
            text += " "
        text += line
    return text


class Manual:
    def __init__(self, path, title):
        self.surface = cairo.cairo_pdf_surface_create(path.encode(), PAGE_W, PAGE_H)
        cairo.cairo_pdf_surface_set_metadata(self.surface, 0, title.encode())  # the document's title
        self.cr = cairo.cairo_create(self.surface)
        self.title = title
        self.page = 1
        self.y = TOP
        self.chapter = 0  # outline id of the current chapter
        self.missing = []
        self.chapter_pages = []

    def layout(self, text, size, width, bold=False):
        layout = pangocairo.pango_cairo_create_layout(self.cr)
        font = pango.pango_font_description_from_string(("%s %s %g" % (FACE, "Bold" if bold else "", size)).encode())
        pango.pango_layout_set_font_description(layout, font)
        pango.pango_font_description_free(font)
        pango.pango_layout_set_width(layout, int(width * SCALE))
        pango.pango_layout_set_wrap(layout, 2)  # words, else characters
        pango.pango_layout_set_spacing(layout, int(size * 0.45 * SCALE))
        pango.pango_layout_set_markup(layout, text.encode(), -1)
        return layout

    def lines(self, layout):
        """The layout's lines: (line, top, bottom, baseline) in points."""
        result = []
        it = pango.pango_layout_get_iter(layout)
        while True:
            y0, y1 = ctypes.c_int(), ctypes.c_int()
            pango.pango_layout_iter_get_line_yrange(it, ctypes.byref(y0), ctypes.byref(y1))
            result.append((pango.pango_layout_iter_get_line_readonly(it), y0.value / SCALE, y1.value / SCALE,
                           pango.pango_layout_iter_get_baseline(it) / SCALE))
            if not pango.pango_layout_iter_next_line(it):
                break
        pango.pango_layout_iter_free(it)
        return result

    def new_page(self):
        self.footer()
        cairo.cairo_show_page(self.cr)
        self.page += 1
        self.y = TOP
        self.header()

    def header(self):
        if self.page == 1:
            return
        self.colour((0.45, 0.45, 0.5))
        layout = self.layout(markup(self.title), 8, WIDTH)
        for line, top, bottom, base in self.lines(layout):
            cairo.cairo_move_to(self.cr, LEFT, TOP - 30 + base)
            pangocairo.pango_cairo_show_layout_line(self.cr, line)
        gobject.g_object_unref(layout)
        self.rule(TOP - 14, 0.5, (0.75, 0.75, 0.8))

    def footer(self):
        self.colour((0.45, 0.45, 0.5))
        layout = self.layout("- %d -" % self.page, 9, WIDTH)
        for line, top, bottom, base in self.lines(layout):
            cairo.cairo_move_to(self.cr, PAGE_W / 2 - 12, PAGE_H - BOTTOM + 30 + base)
            pangocairo.pango_cairo_show_layout_line(self.cr, line)
        gobject.g_object_unref(layout)

    def colour(self, rgb):
        cairo.cairo_set_source_rgb(self.cr, *rgb)

    def rule(self, y, width, rgb, x0=LEFT, x1=LEFT + WIDTH):
        self.colour(rgb)
        cairo.cairo_set_line_width(self.cr, width)
        cairo.cairo_move_to(self.cr, x0, y)
        cairo.cairo_line_to(self.cr, x1, y)
        cairo.cairo_stroke(self.cr)

    def room(self, height):
        if self.y + height > PAGE_H - BOTTOM:
            self.new_page()

    def text(self, text, size=10.5, x=0.0, bold=False, rgb=INK, before=0.0, after=7.0, keep=0.0):
        """A paragraph at x from the left margin, broken across pages line by line; keep: room that must
        follow its first line on the same page (a heading's next lines)."""
        layout = self.layout(text, size, WIDTH - x, bold)
        lines = self.lines(layout)
        self.y += before
        self.room((lines[0][2] - lines[0][1]) + keep)
        start = self.y - lines[0][1]
        for line, top, bottom, base in lines:
            if start + bottom > PAGE_H - BOTTOM:
                self.new_page()
                start = self.y - top
            self.colour(rgb)
            cairo.cairo_move_to(self.cr, LEFT + x, start + base)
            pangocairo.pango_cairo_show_layout_line(self.cr, line)
            self.y = start + bottom
        gobject.g_object_unref(layout)
        self.y += after

    def outline(self, title, parent):
        target = "page=%d pos=[%g %g]" % (self.page, LEFT, self.y)
        return cairo.cairo_pdf_surface_add_outline(self.surface, parent, title.encode(), target.encode(), 0)

    def title_page(self, title):
        self.y = TOP + 20
        self.text(markup(title), 22, bold=True, rgb=ACCENT, after=6)
        self.rule(self.y, 1.5, ACCENT)
        self.y += 18

    def contents(self, chapters, pages):
        """The table of contents: each chapter with its page (blank in the first pass)."""
        self.text("目次", 12, bold=True, rgb=ACCENT, after=4)
        for title, page in zip(chapters, pages):
            y = self.y
            self.text(markup(title), 10.5, x=12, after=0)
            self.y = y
            self.text(str(page), 10.5, x=WIDTH - 24, after=3)
        self.y += 12

    def chapter_heading(self, text):
        if self.y > TOP + 1:
            self.y += 14
        self.room(110)
        self.chapter_pages.append(self.page)
        self.chapter = self.outline(text, 0)
        self.text(markup(text), 15, bold=True, rgb=ACCENT, after=3)
        self.rule(self.y, 0.8, ACCENT)
        self.y += 9

    def section_heading(self, text):
        self.y += 6
        self.room(80)
        self.outline(text, self.chapter)
        self.text(markup(text), 12, bold=True, rgb=INK, after=5)

    def item(self, mark, text):
        self.room(20)
        y = self.y
        self.text(markup(mark), 10.5, x=4, bold=mark != "・", rgb=ACCENT if mark != "・" else INK, after=0)
        self.y = y
        self.text(markup(text), 10.5, x=24, after=4)

    def note(self, text):
        layout = self.layout(markup(text), 10, WIDTH - 24)
        lines = self.lines(layout)
        height = lines[-1][2] + 16
        gobject.g_object_unref(layout)
        self.room(min(height, 200))
        top = self.y
        self.y += 8
        self.text(markup(text), 10, x=12, after=0)
        if self.page_of_note_start == self.page:
            self.colour((0.95, 0.6, 0.1))
            cairo.cairo_set_line_width(self.cr, 2.5)
            cairo.cairo_move_to(self.cr, LEFT + 3, top)
            cairo.cairo_line_to(self.cr, LEFT + 3, self.y + 6)
            cairo.cairo_stroke(self.cr)
        self.y += 14

    def table(self, rows):
        head, body = rows[0], rows[1:]
        first = WIDTH * 0.42
        for n, row in enumerate([head] + body):
            left = self.layout(markup(row[0]), 9.5 if n else 10, first - 10, bold=n == 0)
            right = self.layout(markup(row[1]), 9.5 if n else 10, WIDTH - first - 10, bold=n == 0)
            lh, rh = self.lines(left)[-1][2], self.lines(right)[-1][2]
            height = max(lh, rh) + 10
            self.room(height)
            if n == 0:
                self.colour((0.88, 0.92, 0.96))
                cairo.cairo_rectangle(self.cr, LEFT, self.y, WIDTH, height)
                cairo.cairo_fill(self.cr)
            for layout, x in ((left, LEFT + 5), (right, LEFT + first + 5)):
                for line, top, bottom, base in self.lines(layout):
                    self.colour(INK)
                    cairo.cairo_move_to(self.cr, x, self.y + 5 + base)
                    pangocairo.pango_cairo_show_layout_line(self.cr, line)
                gobject.g_object_unref(layout)
            self.y += height
            self.rule(self.y, 0.5, (0.7, 0.7, 0.75))
        self.y += 10

    def picture(self, caption, path):
        if os.path.isfile(path):
            image = cairo.cairo_image_surface_create_from_png(path.encode())
            w, h = cairo.cairo_image_surface_get_width(image), cairo.cairo_image_surface_get_height(image)
        else:
            image, w, h = None, 640, 120
            self.missing.append(os.path.basename(path))
        scale = min(WIDTH / w, 380.0 / h, 0.62)
        left = PAGE_H - BOTTOM - self.y - 34
        if h * scale > left >= h * scale * 0.75:  # a little smaller rather than a half-empty page
            scale = left / h
        dw, dh = w * scale, h * scale
        self.room(dh + 34)
        x = LEFT + (WIDTH - dw) / 2
        if image:
            cairo.cairo_save(self.cr)
            cairo.cairo_translate(self.cr, x, self.y)
            cairo.cairo_scale(self.cr, scale, scale)
            cairo.cairo_set_source_surface(self.cr, image, 0, 0)
            cairo.cairo_paint(self.cr)
            cairo.cairo_restore(self.cr)
            cairo.cairo_surface_destroy(image)
        else:
            y = self.y
            self.y += dh / 2 - 8
            self.text("（画面の図 %s がありません）" % html.escape(os.path.basename(path)), 10, x=(WIDTH - 220) / 2,
                      after=0)
            self.y = y
        self.colour((0.6, 0.6, 0.65))
        cairo.cairo_set_line_width(self.cr, 0.6)
        cairo.cairo_rectangle(self.cr, x, self.y, dw, dh)
        cairo.cairo_stroke(self.cr)
        self.y += dh + 4
        self.text("図：" + markup(caption), 9, x=(WIDTH - dw) / 2, rgb=(0.35, 0.35, 0.4), after=10)

    def close(self):
        self.footer()
        cairo.cairo_show_page(self.cr)
        cairo.cairo_destroy(self.cr)
        cairo.cairo_surface_finish(self.surface)
        status = cairo.cairo_surface_status(self.surface)
        cairo.cairo_surface_destroy(self.surface)
        return status


def lay_out(source, shots, output):
    """One manual: the source laid out into output, twice (the contents name the pages of the first); the
    names of the screenshots it lacks."""
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    chapters = [l[3:].strip() for l in lines if l.startswith("## ")]
    _, pages = lay_out_pass(lines, source, shots, output, chapters, [""] * len(chapters))
    missing, _ = lay_out_pass(lines, source, shots, output, chapters, pages)
    return missing


def lay_out_pass(lines, source, shots, output, chapters, pages):
    title = next((l[2:].strip() for l in lines if l.startswith("# ")), os.path.basename(source))
    doc = Manual(output, title)
    doc.page_of_note_start = 0
    para, rows = [], []

    def flush():
        if para:
            doc.text(markup(joined(para)))
            para.clear()
        if rows:
            doc.table(rows[:])
            rows.clear()

    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        m_item = re.match(r"^(\d+\.|-)\s+(.*)$", line)
        m_pic = re.match(r"^!\[(.*)\]\((.+)\)$", line)
        if not line.strip():
            flush()
        elif line.startswith("# "):
            flush()
            doc.title_page(line[2:].strip())
            if len(chapters) > 2:
                doc.contents(chapters, pages)
        elif line.startswith("## "):
            flush()
            doc.chapter_heading(line[3:].strip())
        elif line.startswith("### "):
            flush()
            doc.section_heading(line[4:].strip())
        elif m_pic:
            flush()
            doc.picture(m_pic.group(1), os.path.join(shots, m_pic.group(2) + ".png"))
        elif line.startswith("|"):
            if para:
                flush()
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not all(re.match(r"^-+$", c) for c in cells):
                rows.append((cells + [""])[:2])
        elif line.startswith(">"):
            flush()
            body = [line[1:]]
            while i + 1 < len(lines) and lines[i + 1].startswith(">"):
                i += 1
                body.append(lines[i][1:])
            doc.page_of_note_start = doc.page
            doc.note(joined(body))
        elif m_item:
            flush()
            body = [m_item.group(2)]
            while i + 1 < len(lines) and lines[i + 1].startswith("   ") and lines[i + 1].strip():
                i += 1
                body.append(lines[i])
            doc.item("・" if m_item.group(1) == "-" else m_item.group(1), joined(body))
        else:
            para.append(line)
        i += 1
    flush()
    if doc.close() != 0:
        raise OSError("cannot write " + output)
    return doc.missing, doc.chapter_pages


# Pictures: the screenshots are 24- or 32-bit BMP files; a PDF gives its pictures back (pdfimages) as PPM,
# PGM or PBM. A picture's hash is that of its pixels as 8-bit RGB rows from the top, whatever its file.
def read_picture(path):
    """(width, height, RGB bytes from the top row) of a BMP, PPM, PGM or PBM file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"BM":
        offset, = struct.unpack_from("<I", data, 10)
        width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
        if bits not in (24, 32) or compression not in (0, 3):
            raise ValueError("%s: a %d-bit BMP" % (path, bits))
        step = bits // 8
        stride = (width * step + 3) & ~3
        rows = []
        for r in range(abs(height)):
            row = data[offset + r * stride : offset + r * stride + width * step]
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::step], row[1::step], row[0::step]
            rows.append(bytes(rgb))
        if height > 0:
            rows.reverse()
        return width, abs(height), b"".join(rows)
    m = re.match(rb"(P[456])\s+(\d+)\s+(\d+)\s+(?:(\d+)\s)?", data)
    if not m:
        raise ValueError("%s: not a picture" % path)
    kind, width, height = m.group(1), int(m.group(2)), int(m.group(3))
    body = data[m.end() :]
    if kind == b"P6":
        return width, height, body[: width * height * 3]
    if kind == b"P5":
        grey = body[: width * height]
        rgb = bytearray(width * height * 3)
        rgb[0::3] = rgb[1::3] = rgb[2::3] = grey
        return width, height, bytes(rgb)
    stride = (width + 7) // 8  # P4: a set bit is black
    rgb = bytearray()
    for r in range(height):
        row = body[r * stride : (r + 1) * stride]
        for c in range(width):
            rgb += b"\x00\x00\x00" if row[c // 8] & (0x80 >> (c % 8)) else b"\xff\xff\xff"
    return width, height, bytes(rgb)


def pixels_hash(path):
    width, height, rgb = read_picture(path)
    return hashlib.sha256(b"%d %d\n" % (width, height) + rgb).hexdigest()


def write_png(path, width, height, rgb):
    raw = b"".join(b"\x00" + rgb[r * width * 3 : (r + 1) * width * 3] for r in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


PROGRAMS = ("NaloTerb.exe", "RELVAN.exe")


def program_lines(folder):
    lines = []
    for name in PROGRAMS:
        with open(os.path.join(folder, name), "rb") as f:
            lines.append("program %s %s" % (name, hashlib.sha256(f.read()).hexdigest()))
    return lines


def write_manifest(shots, programs):
    """The manifest of a shot folder: the programs' hashes and each screenshot's."""
    lines = program_lines(programs)
    for name in sorted(os.listdir(shots)):
        if name.lower().endswith(".bmp"):
            lines.append("shot %s %s" % (name, pixels_hash(os.path.join(shots, name))))
    with open(os.path.join(shots, "manifest.tmp"), "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(os.path.join(shots, "manifest.tmp"), os.path.join(shots, "manifest.txt"))


def build(programs, sources, shot_folders):
    """Every manual of the sources folder into the program folder's "マニュアル" folder, from the screenshots
    of the shot folders that their manifests vouch for. 0, or 1 after saying what is missing or refused."""
    out = os.path.join(programs, "マニュアル")
    os.makedirs(out, exist_ok=True)
    expected = program_lines(programs)
    work = tempfile.mkdtemp()
    problems, kept = [], []
    try:
        for shots in shot_folders:
            manifest = os.path.join(shots, "manifest.txt")
            if not os.path.isfile(manifest):
                problems.append("no manifest in %s: its pictures are left out" % shots)
                continue
            with open(manifest) as f:
                entries = [line.split() for line in f if line.strip()]
            if [" ".join(e) for e in entries if e[0] == "program"] != expected:
                problems.append("the pictures of %s were taken from other programs than %s: left out" % (shots, programs))
                continue
            for kind, name, digest in entries:
                if kind != "shot":
                    continue
                path = os.path.join(shots, name)
                width, height, rgb = read_picture(path)
                if hashlib.sha256(b"%d %d\n" % (width, height) + rgb).hexdigest() != digest:
                    problems.append("%s was changed after it was taken: left out" % path)
                    continue
                write_png(os.path.join(work, re.sub(r"^\d\d_", "", name[:-4]) + ".png"), width, height, rgb)
                kept.append("shot %s %s" % (name, digest))
        for source in sorted(os.listdir(sources)):
            if not source.endswith(".md"):
                continue
            name = source[:-3]
            pdf = os.path.join(work, name + ".pdf")
            for missing in lay_out(os.path.join(sources, source), work, pdf):
                problems.append("%s: no screenshot %s" % (source, missing))
            os.replace(pdf, os.path.join(out, name + ".PDF"))  # whole or not at all
        # The pictures the manuals may hold, for the check that they came from these programs.
        with open(os.path.join(out, ".manifest"), "w") as f:
            f.write("\n".join(expected + sorted(set(kept))) + "\n")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in problems:
        print("build-manual: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "manifest":
        write_manifest(args[1], args[2])
    elif len(args) >= 3 and args[0] == "build":
        sys.exit(build(args[1], args[2], args[3:]))
    elif len(args) >= 2 and args[0] == "pixels":
        for path in args[1:]:
            print(pixels_hash(path), path)
    else:
        sys.exit(__doc__)
