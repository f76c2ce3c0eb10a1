#!/usr/bin/python3
"""The Arabic sample's fonts, as the build made them:  SampleFontsTest.py SAMPLE.qfm FONTDIR

Windows edit controls draw a byte in a font through its code point in code page 1252,
so every glyph code of the sample's definitions must have a visible glyph there in
the \\font, and every source byte it defines one in the \\sfont."""
import re
import sys
import unicodedata
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

SAMPLE, FONT_DIR = sys.argv[1:3]


def is_mark(byte_values):
    return all(unicodedata.category(bytes([b]).decode("cp1256")) == "Mn" for b in byte_values)


def read_sample():
    """The glyph codes, those of marks, the source bytes and the two families."""
    text = Path(SAMPLE).read_bytes()
    codes, marks, sources = set(), set(), set()
    for source, forms in re.findall(rb"^\\ch ([\d ]+)>([^|\r\n]*)", text, re.M):
        source = [int(b) for b in source.split()]
        forms = {int(n) for n in re.findall(rb"\d+", forms)} - {0}
        sources |= set(source)
        codes |= forms
        if is_mark(source):
            marks |= forms
    for listed in re.findall(rb"^\\define_\w+ ([^\r\n]*)", text, re.M):
        sources |= set(listed)
    families = dict(re.findall(rb"^\\(font|sfont) ([^,\r\n]+)", text, re.M))
    families = {k.decode(): v.decode("cp1252").strip() for k, v in families.items()}
    return codes, marks, sources, families


def font_named(family):
    for path in Path(FONT_DIR).glob("*.ttf"):
        font = TTFont(path)
        if font["name"].getDebugName(1) == family:
            return font
    raise AssertionError(f"no font of family {family!r} in {FONT_DIR}")


def glyph_of(font, byte):
    return font["cmap"].getcmap(3, 1).cmap.get(ord(bytes([byte]).decode("cp1252")))


def invisible(font, byte, spacing=True):
    """Why BYTE would show nothing in FONT (or take no room, when SPACING), or None."""
    try:
        char = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        char = None
    if char is None or byte < 0x20 or byte == 0x7F:
        return "a byte edit controls never draw"
    glyph = font["cmap"].getcmap(3, 1).cmap.get(ord(char))
    if glyph is None:
        return f"no glyph at U+{ord(char):04X}"
    if not font["glyf"][glyph].numberOfContours:
        return f"{glyph} is empty"
    if spacing and not font["hmtx"][glyph][0]:
        return f"{glyph} has no width"
    return None


class SampleFonts(unittest.TestCase):
    codes, marks, sources, families = read_sample()

    def assert_visible(self, family, byte_values, nonspacing=()):
        font = font_named(family)
        faults = {f"0x{b:02X}": invisible(font, b, spacing=b not in nonspacing)
                  for b in sorted(byte_values)}
        self.assertEqual({b: why for b, why in faults.items() if why}, {}, family)
        return font

    def test_every_glyph_code_shows_in_the_target_font(self):
        self.assert_visible(self.families["font"], self.codes, self.marks)

    def test_every_source_byte_shows_in_the_source_font(self):
        self.assert_visible(self.families["sfont"], self.sources)

    def test_a_letters_forms_are_different_glyphs(self):
        font = font_named(self.families["font"])
        cmap = font["cmap"].getcmap(3, 1).cmap
        text = Path(SAMPLE).read_bytes()
        for forms in re.findall(rb"^\\ch [\d ]+> \{([^}]*)\}", text, re.M):
            codes = {int(n) for n in forms.split(b",")}
            glyphs = {cmap.get(ord(bytes([c]).decode("cp1252"))) for c in codes}
            self.assertEqual(len(glyphs), len(codes), forms)

    def test_target_marks_take_no_room_and_ink_the_letter_drawn_after_them(self):
        # The line is drawn reversed, so a mark comes just before its letter: its ink must
        # lie right of its origin, its middle over the ink of nearly every letter form.
        font = font_named(self.families["font"])
        glyf, hmtx = font["glyf"], font["hmtx"]
        letters = [glyf[g] for g in {glyph_of(font, c) for c in self.codes - self.marks}
                   if glyf[g].numberOfContours]
        self.assertGreaterEqual(len(self.marks), 8)
        for code in sorted(self.marks):
            glyph = glyph_of(font, code)
            ink = glyf[glyph]
            middle = (ink.xMin + ink.xMax) / 2
            under = sum(letter.xMin <= middle <= letter.xMax for letter in letters)
            self.assertEqual(hmtx[glyph][0], 0, glyph)
            self.assertGreaterEqual(ink.xMin, 0, glyph)
            self.assertGreaterEqual(under, 0.95 * len(letters), glyph)

    def test_source_marks_keep_their_ink_in_their_own_room(self):
        font = font_named(self.families["sfont"])
        marks = [b for b in sorted(self.sources) if is_mark([b])]
        self.assertGreaterEqual(len(marks), 8)
        for byte in marks:
            glyph = glyph_of(font, byte)
            ink, advance = font["glyf"][glyph], font["hmtx"][glyph][0]
            self.assertTrue(0 <= ink.xMin and ink.xMax <= advance, glyph)

    def test_marks_do_not_make_lines_taller_than_the_letters(self):
        # The em is the line, so a line stretched for a mark would draw every letter smaller.
        source_marks = {b for b in range(0x20, 0x100) if is_mark([b])}
        for family, marks in (("font", self.marks), ("sfont", source_marks)):
            font = font_named(self.families[family])
            cmap, glyf, os2 = font["cmap"].getcmap(3, 1).cmap, font["glyf"], font["OS/2"]
            marks = {glyph_of(font, c) for c in marks}
            others = [glyf[g] for g in set(cmap.values()) - marks if glyf[g].numberOfContours]
            self.assertEqual(os2.usWinAscent, max(g.yMax for g in others), family)
            self.assertEqual(os2.usWinDescent, -min(g.yMin for g in others), family)

    def test_lines_hold_every_glyph_and_stay_short(self):
        for family in self.families.values():
            font = font_named(family)
            os2, glyf = font["OS/2"], font["glyf"]
            kept = [glyf[g] for g in font.getGlyphOrder() if glyf[g].numberOfContours]
            self.assertGreaterEqual(os2.usWinAscent, max(g.yMax for g in kept), family)
            self.assertGreaterEqual(os2.usWinDescent, -min(g.yMin for g in kept), family)
            height = os2.usWinAscent + os2.usWinDescent
            self.assertLessEqual(height, 1.25 * font["head"].unitsPerEm, family)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
