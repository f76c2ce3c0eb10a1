#!/usr/bin/python3
"""The Arabic sample's fonts, as the build made them:  SampleFontsTest.py SAMPLE.qfm FONTDIR

Windows edit controls draw a byte in a font through its code point in code page 1252,
so every glyph code of the sample's definitions must have a visible glyph there in
the \\font, and every source byte it defines one in the \\sfont."""
import re
import sys
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

SAMPLE, FONT_DIR = sys.argv[1:3]


def read_sample():
    text = Path(SAMPLE).read_bytes()
    codes, sources = set(), set()
    for source, forms in re.findall(rb"^\\ch ([\d ]+)>([^|\r\n]*)", text, re.M):
        sources |= {int(b) for b in source.split()}
        codes |= {int(n) for n in re.findall(rb"\d+", forms)} - {0}
    for listed in re.findall(rb"^\\define_\w+ ([^\r\n]*)", text, re.M):
        sources |= set(listed)
    families = dict(re.findall(rb"^\\(font|sfont) ([^,\r\n]+)", text, re.M))
    return codes, sources, {k.decode(): v.decode("cp1252").strip() for k, v in families.items()}


def font_named(family):
    for path in Path(FONT_DIR).glob("*.ttf"):
        font = TTFont(path)
        if font["name"].getDebugName(1) == family:
            return font
    raise AssertionError(f"no font of family {family!r} in {FONT_DIR}")


def invisible(font, byte):
    """Why BYTE would show nothing in FONT, or None when it shows a glyph."""
    try:
        char = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        char = None
    if char is None or byte < 0x20 or byte == 0x7F:
        return "a byte edit controls never draw"
    glyph = font["cmap"].getcmap(3, 1).cmap.get(ord(char))
    if glyph is None:
        return f"no glyph at U+{ord(char):04X}"
    if not font["glyf"][glyph].numberOfContours or not font["hmtx"][glyph][0]:
        return f"{glyph} is empty or has no width"
    return None


class SampleFonts(unittest.TestCase):
    codes, sources, families = read_sample()

    def assert_visible(self, family, byte_values):
        font = font_named(family)
        faults = {f"0x{b:02X}": invisible(font, b) for b in sorted(byte_values)}
        self.assertEqual({b: why for b, why in faults.items() if why}, {}, family)
        return font

    def test_every_glyph_code_shows_in_the_target_font(self):
        self.assert_visible(self.families["font"], self.codes)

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
