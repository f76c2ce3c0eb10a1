#!/usr/bin/python3
"""Makes the Arabic sample's two 8-bit fonts from Amiri.

    make-fonts.py SAMPLE.qfm AMIRI.ttf OUTDIR

The target font (the family in SAMPLE's \\font) shows each glyph code of SAMPLE's
definitions as the Arabic form it stands for; the source font (\\sfont) shows each
code page 1256 byte as its character. A byte's glyph sits at the code point the byte
has in code page 1252: Windows edit controls in the ANSI code page draw that one.

In the target font the vowel marks take no room: a right-to-left line is drawn reversed,
each mark just before its letter, so a mark's ink lies to the right of its origin, over
the letter that follows it. In the source font a mark typed alone has room of its own.
"""
import re
import statistics
import sys
import unicodedata
from pathlib import Path

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

# Contextual forms in the order a definition lists them, and the contextual form that
# each word-level special form (as a word, word-initial, final connected, final not
# connected) shows: Amiri has no separate swash shapes for them.
FORMS = ["ISOLATED", "FINAL", "INITIAL", "MEDIAL"]
SPECIAL_FORMS = ["ISOLATED", "INITIAL", "FINAL", "ISOLATED"]
SUFFIXES = {"ISOLATED": "", "FINAL": ".fina", "INITIAL": ".init", "MEDIAL": ".medi"}
# Amiri's tatweel has no width of its own (justification stretches it); one of its
# stretched forms stands in.
WITH_WIDTH = {"uni0640": "uni0640.long1"}


def read_sample(path):
    """The sample's font names and its definitions as (source text, [(code, form)])."""
    text = Path(path).read_bytes().decode("cp1256")
    fonts = dict(re.findall(r"^\\(font|sfont) ([^,\r\n]+)", text, re.M))
    definitions = []
    for source, forms in re.findall(r"^\\ch ([\d ]+)>([^|\r\n]*)", text, re.M):
        chars = bytes(int(b) for b in source.split()).decode("cp1256")
        contextual = re.search(r"\{([^}]*)\}", forms)
        special = re.search(r"\(([^)]*)\)", forms)
        codes = list(zip(numbers(contextual.group(1) if contextual else forms), FORMS))
        if special:
            codes += zip(numbers(special.group(1)), SPECIAL_FORMS)
        definitions.append((chars, [(code, form) for code, form in codes if code]))
    return fonts["font"].strip(), fonts["sfont"].strip(), definitions


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def form_glyph(amiri, chars, form):
    """Amiri's glyph for CHARS (a letter, or a ligature of two) in FORM."""
    cmap = amiri.getBestCmap()
    names = [unicodedata.name(c) for c in chars]
    if len(chars) > 1:
        bare = [re.sub(r"^ARABIC (LETTER )?", "", n) for n in names]
        names = ["ARABIC LIGATURE " + " WITH ".join(bare)]
    try:
        return cmap[ord(unicodedata.lookup(f"{names[0]} {form} FORM"))]
    except KeyError:
        pass
    if len(chars) == 1:
        # Forms Unicode has no presentation form for (alef maksura's initial, say)
        # go by Amiri's glyph names.
        name = f"uni{ord(chars):04X}{SUFFIXES[form]}"
        if name in amiri["glyf"].glyphs:
            return name
        if form == "ISOLATED" and ord(chars) in cmap:
            return cmap[ord(chars)]
    raise SystemExit(f"make-fonts: Amiri has no {form.lower()} form of {names[0]}")


def cp1252_char(byte):
    """The code point a byte has in code page 1252; None for the five bytes it leaves
    undefined, which edit controls never draw."""
    try:
        return ord(bytes([byte]).decode("cp1252"))
    except UnicodeDecodeError:
        return None


def is_mark(chars):
    return all(unicodedata.category(c) == "Mn" for c in chars)


def ink(font, name):
    glyph = font["glyf"][name]
    glyph.recalcBounds(font["glyf"])
    return glyph


def moved_copy(amiri, name, suffix, dx, advance):
    """NAME's outline, components and all, moved right by DX with an advance of ADVANCE."""
    recording = DecomposingRecordingPen(amiri.getGlyphSet())
    amiri.getGlyphSet()[name].draw(recording)
    pen = TTGlyphPen(None)
    recording.replay(TransformPen(pen, (1, 0, 0, 1, dx, 0)))
    copy = pen.glyph()
    copy.recalcBounds(amiri["glyf"])
    amiri["glyf"][name + suffix] = copy
    amiri["hmtx"][name + suffix] = (advance, copy.xMin)
    return name + suffix


def spacing_copy(amiri, name, margin=60):
    """A mark (or Amiri's zero-width marks for ZWJ, LRM, RLM) with room of its own, so
    that a source field holding one alone shows it between its neighbours."""
    glyph = ink(amiri, name)
    if not glyph.numberOfContours:
        return name
    width = glyph.xMax - glyph.xMin
    return moved_copy(amiri, name, ".spacing", margin - glyph.xMin, width + 2 * margin)


def nonspacing_copy(amiri, name, centre):
    """A mark with no advance, its ink centred at CENTRE but never left of its origin (there
    it would ink the glyph drawn before it): drawn just before its letter in the reversed
    line, it lands over that letter."""
    glyph = ink(amiri, name)
    left = max(round(centre - (glyph.xMax - glyph.xMin) / 2), 0)
    return moved_copy(amiri, name, ".nonspacing", left - glyph.xMin, 0)


def over_most(boxes):
    """The middle of the stretch of x that the ink of the most of BOXES lies over."""
    cover = {x: sum(box.xMin <= x <= box.xMax for box in boxes)
             for x in range(min(b.xMin for b in boxes), max(b.xMax for b in boxes) + 1)}
    most = max(cover.values())
    return statistics.median(x for x, n in cover.items() if n == most)


def target_glyphs(amiri, definitions):
    """Glyph code -> glyph: the definitions' forms, the ASCII bytes they leave free (they
    pass through the engine unchanged) and empty glyphs for the zero-width format bytes;
    and the set of marks among them."""
    glyphs, marks, letters = {}, set(), set()
    for chars, codes in definitions:
        for code, form in codes:
            if code not in glyphs:
                glyphs[code] = form_glyph(amiri, chars, form)
                if is_mark(chars):
                    marks.add(code)
                elif all(unicodedata.category(c).startswith("L") for c in chars):
                    letters.add(code)
    cmap = amiri.getBestCmap()
    for byte in set(range(0x20, 0x100)) - set(glyphs):
        char = bytes([byte]).decode("cp1256")
        if byte < 0x7F and ord(char) in cmap:
            glyphs[byte] = cmap[ord(char)]
        elif unicodedata.category(char) == "Cf":
            glyphs[byte] = ".null"
    # One place has to serve every letter form, wide or narrow: where there is ink of the
    # most of them. Initial and medial forms are narrow, and most letters are one of them.
    shown = sorted({WITH_WIDTH.get(glyphs[code], glyphs[code]) for code in letters})
    centre = over_most([ink(amiri, g) for g in shown])
    for code in sorted(marks):
        glyphs[code] = nonspacing_copy(amiri, glyphs[code], centre)
    return glyphs, {glyphs[code] for code in marks}


def source_glyphs(amiri):
    """Byte -> glyph: each code page 1256 character Amiri has, marks with room of their own,
    the invisible format characters as visible marks; and the set of marks among them."""
    cmap = amiri.getBestCmap()
    glyphs, marks = {}, set()
    for byte in range(0x20, 0x100):
        char = bytes([byte]).decode("cp1256")
        if unicodedata.category(char) == "Cf":
            glyphs[byte] = spacing_copy(amiri, cmap[ord(char)])
        elif is_mark(char):
            glyphs[byte] = spacing_copy(amiri, form_glyph(amiri, char, "ISOLATED"))
            marks.add(glyphs[byte])
        elif ord(char) in cmap:
            glyphs[byte] = cmap[ord(char)]
    return glyphs, marks


def build_font(amiri_path, prepare, family, out_path):
    """Amiri cut down to the glyphs PREPARE picks by byte, re-encoded, renamed."""
    # Amiri's own timestamp: the same sample makes the same fonts, byte for byte.
    amiri = TTFont(amiri_path, recalcTimestamp=False)
    prepared, marks = prepare(amiri)
    by_byte = {byte: WITH_WIDTH.get(g, g) for byte, g in prepared.items()}
    unicode_map = {cp1252_char(b): g for b, g in by_byte.items() if cp1252_char(b) is not None}

    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "DSIG"]
    options.notdef_outline = True
    options.glyph_names = True
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=set(unicode_map.values()))
    subsetter.subset(amiri)

    encode(amiri, unicode_map)
    bring_marks_in(amiri, marks)
    fit_vertical_metrics(amiri)
    rename(amiri, family)
    amiri.save(out_path)


def encode(font, unicode_map):
    table = cmap_format_4(4)
    table.platformID, table.platEncID, table.language = 3, 1, 0
    table.cmap = unicode_map
    font["cmap"] = newTable("cmap")
    font["cmap"].tableVersion = 0
    font["cmap"].tables = [table]
    os2 = font["OS/2"]
    # Latin 1 only: GDI then maps the bytes through code page 1252, as the edit controls do.
    os2.ulCodePageRange1, os2.ulCodePageRange2 = 1, 0
    os2.usFirstCharIndex, os2.usLastCharIndex = min(unicode_map), max(unicode_map)
    os2.recalcUnicodeRanges(font)


def bring_marks_in(font, marks):
    """Amiri sets its marks high and low, for stacking; one too far out for the other
    glyphs' line is moved into it, so that the line, and the em with it, follows the
    letters and they are drawn larger."""
    glyf = font["glyf"]
    others = [ink(font, g) for g in font.getGlyphOrder()
              if g not in marks and glyf[g].numberOfContours]
    top, bottom = max(g.yMax for g in others), min(g.yMin for g in others)
    for name in sorted(marks):
        glyph = ink(font, name)
        dy = min(top - glyph.yMax, 0) or max(bottom - glyph.yMin, 0)
        glyph.coordinates.translate((0, dy))
        glyph.recalcBounds(glyf)


def fit_vertical_metrics(font):
    """Line height from the kept glyphs (Amiri's own is made for stacked marks), and the
    em made that line, as in the cell fonts 8-bit descriptions were written for: the size
    a description gives its font is then the height of a line, and a grid field holds it."""
    glyf = font["glyf"]
    boxes = [glyf[g] for g in font.getGlyphOrder() if glyf[g].numberOfContours]
    for glyph in boxes:
        glyph.recalcBounds(glyf)
    top, bottom = max(g.yMax for g in boxes), min(g.yMin for g in boxes)
    font["head"].unitsPerEm = top - bottom
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = top, bottom, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = top, bottom, 0
    os2.usWinAscent, os2.usWinDescent = top, -bottom


def rename(font, family):
    """Names of our own, as the Open Font License asks of a modified version; the
    copyright and license records are kept."""
    name = font["name"]
    keep = {n: name.getDebugName(n) for n in (0, 5, 13, 14)}
    postscript = bare(family) + "-Regular"
    records = {
        0: keep[0] + " Re-encoded for the Vorlix Arabic sample.",
        1: family,
        2: "Regular",
        3: f"{keep[5]};{postscript}",
        4: family,
        5: keep[5],
        6: postscript,
        13: keep[13],
        14: keep[14],
    }
    name.names = []
    for name_id, text in records.items():
        name.setName(text, name_id, 3, 1, 0x409)


def main(sample, amiri_path, out_dir):
    target_family, source_family, definitions = read_sample(sample)
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    build_font(amiri_path, lambda amiri: target_glyphs(amiri, definitions),
               target_family, out / f"{bare(target_family)}.ttf")
    build_font(amiri_path, source_glyphs, source_family, out / f"{bare(source_family)}.ttf")


def bare(family):
    """A family name as file and PostScript names spell it."""
    return family.replace(" ", "")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
