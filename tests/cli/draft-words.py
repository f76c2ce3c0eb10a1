#!/usr/bin/python3
"""Drafts a description with qfm new and tries it on every word of an Arabic word list.

    draft-words.py QFM UNICODE_DIR WORD_LIST SOURCE LAYOUT

LAYOUT is a code page that Python knows (cp864) or a mapping table file. The test works out
on its own, from Unicode's data files and Python's own code pages, which glyph each letter of
each word must show: the presentation form that Unicode's joining rules call for, after the
fallbacks a draft makes when the layout lacks a form. It checks that the draft is clean
(check, fmt, lint), that each word renders so, and that each word comes back through
qfm roundtrip unless the layout explains why not: a mark it cannot show, or a glyph code
that a character's own byte also writes as it passes through undefined.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ISOLATED, FINAL, INITIAL, MEDIAL = "isolated", "final", "initial", "medial"
FALLBACKS = {ISOLATED: [], FINAL: [ISOLATED], INITIAL: [ISOLATED], MEDIAL: [INITIAL, ISOLATED]}
FIRST_FOUND = [ISOLATED, INITIAL, FINAL, MEDIAL]
FORMS_OF = {"D": [ISOLATED, FINAL, INITIAL, MEDIAL], "R": [ISOLATED, FINAL], "U": [ISOLATED]}


def fail(message):
    sys.exit("draft-words: " + message)


class Unicode:
    """What the data files say: joining types and groups, categories, presentation forms."""

    def __init__(self, folder):
        self.category, self.forms, self.ligatures = {}, {}, {}
        with open(Path(folder) / "UnicodeData.txt", encoding="utf-8") as data:
            rows = [line.split(";") for line in data]
        for row in rows:
            self.category[int(row[0], 16)] = row[2]
        self.joining, self.group = {}, {}
        with open(Path(folder) / "ArabicShaping.txt", encoding="utf-8") as data:
            for line in data:
                fields = [f.strip() for f in line.split("#")[0].split(";")]
                if len(fields) == 4:
                    code = int(fields[0], 16)
                    self.joining[code], self.group[code] = fields[2], fields[3]
        for row in rows:
            decomposition = row[5].split()
            if not decomposition or decomposition[0] not in ("<isolated>", "<final>", "<initial>", "<medial>"):
                continue
            form, parts = decomposition[0][1:-1], [int(p, 16) for p in decomposition[1:]]
            if len(parts) == 1:
                self.forms.setdefault((parts[0], form), int(row[0], 16))
            elif len(parts) == 2 and self.group.get(parts[0]) == "LAM" and self.group.get(parts[1]) == "ALEF":
                self.ligatures.setdefault((parts[0], parts[1]), {})[form] = int(row[0], 16)

    def joining_type(self, code):
        if code in self.joining:
            return self.joining[code]
        return "T" if self.category.get(code) in ("Mn", "Me", "Cf") else "U"


def read_layout(layout):
    """character -> glyph code (bytes), the first a character is given."""
    glyphs = {}
    if Path(layout).is_file():
        for line in Path(layout).read_text(encoding="ascii").splitlines():
            match = re.match(r"\s*0x([0-9A-Fa-f]+)\s+0x([0-9A-Fa-f]+)", line)
            if match and int(match.group(1), 16) != 0:
                glyphs.setdefault(int(match.group(2), 16), bytes.fromhex(match.group(1)))
    else:
        for byte in range(1, 256):
            try:
                glyphs.setdefault(ord(bytes([byte]).decode(layout)), bytes([byte]))
            except UnicodeDecodeError:
                pass
    return glyphs


class Expectation:
    """The glyphs a draft must give each character, worked out from the rules alone."""

    def __init__(self, unicode, source, layout):
        self.unicode, self.source = unicode, source
        self.glyph = read_layout(layout)
        self.byte_of = {}
        for byte in range(255, 0, -1):
            try:
                self.byte_of[ord(bytes([byte]).decode(source))] = byte
            except UnicodeDecodeError:
                pass
        self.drafted = {}  # character -> {form: glyph}; None for a letter left out
        for code in self.byte_of:
            self.drafted[code] = self.draft(code)

    def resolve(self, found, own, forms):
        resolved = {}
        for form in forms:
            chain = [found.get(form)] + [found.get(f) for f in FALLBACKS[form]] + [own]
            chain += [found.get(f) for f in FIRST_FOUND if f in forms]
            resolved[form] = next((g for g in chain if g is not None), None)
        return resolved

    def draft(self, code):
        joining = self.unicode.joining_type(code)
        own = self.glyph.get(code)
        inkless = joining == "T" or self.unicode.category.get(code) == "Cf"
        listed = code in self.unicode.joining
        if joining in ("T", "C"):
            return {f: own if own is not None else b"" for f in (ISOLATED, FINAL, INITIAL, MEDIAL)} \
                if own is not None or inkless else None
        if joining == "U" and not listed:
            return {ISOLATED: own if own is not None else bytes([self.byte_of[code]])}
        found = {f: self.glyph.get(self.unicode.forms.get((code, f))) for f in FORMS_OF[joining]}
        resolved = self.resolve(found, own, FORMS_OF[joining])
        if resolved[ISOLATED] is None:
            return {ISOLATED: b""} if inkless else None
        return resolved

    def ligature(self, lam, alef):
        forms = self.unicode.ligatures.get((lam, alef))
        if not forms or lam not in self.byte_of or alef not in self.byte_of:
            return None
        found = {f: self.glyph.get(forms.get(f)) for f in (ISOLATED, FINAL)}
        resolved = self.resolve(found, None, [ISOLATED, FINAL])
        return resolved if resolved[ISOLATED] is not None else None

    def render(self, word, left_out_passes=False):
        """The rendered line of word: each token's glyph in logical order, the line reversed
        byte by byte as a right-to-left description renders. A letter the draft leaves out
        passes through as its byte with left_out_passes, and makes the result None without."""
        tokens = []  # (joining type, {form: glyph})
        at = 0
        while at < len(word):
            code = ord(word[at])
            if at + 1 < len(word):
                ligature = self.ligature(code, ord(word[at + 1]))
                if ligature:
                    tokens.append(("L", ligature))  # joins the letter before, as lam does
                    at += 2
                    continue
            joining, forms = self.unicode.joining_type(code), self.drafted[code]
            if forms is None:
                if not left_out_passes:
                    return None
                joining, forms = "other", {ISOLATED: bytes([self.byte_of[code]])}
            if joining == "U" and code not in self.unicode.joining:
                joining = "other"
            tokens.append((joining, forms))
            at += 1
        letters = [i for i, (joining, _) in enumerate(tokens) if joining != "T"]
        glyphs = []
        for index, (joining, forms) in enumerate(tokens):
            if joining not in ("D", "R", "L"):
                glyphs.append(forms[ISOLATED])
                continue
            place = letters.index(index)
            before = tokens[letters[place - 1]][0] if place > 0 else None
            after = tokens[letters[place + 1]][0] if place + 1 < len(letters) else None
            joins_before = before in ("D", "C")
            joins_after = joining == "D" and after in ("D", "R", "C", "L")
            form = {(True, True): MEDIAL, (True, False): FINAL,
                    (False, True): INITIAL, (False, False): ISOLATED}[(joins_before, joins_after)]
            glyphs.append(forms[form])
        return b"".join(reversed(glyphs)) if self.right_to_left() else b"".join(glyphs)

    def right_to_left(self):
        return any(self.unicode.category.get(c, "").startswith("L") and 0x0600 <= c <= 0x08FF
                   for c in self.byte_of)

    def defined(self, code):
        """Whether the draft defines code: not a letter left out, nor another character that
        passes through as its own byte."""
        forms = self.drafted[code]
        return forms is not None and not (
            code not in self.unicode.joining and self.unicode.joining_type(code) == "U"
            and forms[ISOLATED] == bytes([self.byte_of[code]]))

    def written(self):
        """Every glyph code some definition writes."""
        codes = set()
        ligatures = [self.ligature(lam, alef) for lam, alef in self.unicode.ligatures]
        for forms in [f for c, f in self.drafted.items() if self.defined(c)] + ligatures:
            if forms:
                codes.update(g for g in forms.values() if g)
        return codes

    def passing(self):
        """byte -> character (or None) for each byte of the source no definition takes."""
        passing = {}
        for byte in range(1, 256):
            try:
                code = ord(bytes([byte]).decode(self.source))
            except UnicodeDecodeError:
                passing[byte] = None
                continue
            if not self.defined(code):
                passing[byte] = code
        return passing


def run(*args, expect=(0,)):
    result = subprocess.run(args, capture_output=True)
    if result.returncode not in expect:
        fail(f"{' '.join(map(str, args))}: exit {result.returncode}\n{result.stderr.decode(errors='replace')}")
    return result.stdout


def check_draft(qfm, draft):
    run(qfm, "check", draft)
    run(qfm, "lint", draft)
    text = Path(draft).read_bytes()
    if run(qfm, "fmt", draft) != b"".join(l for l in text.splitlines(True) if not l.startswith(b"#")):
        fail("qfm fmt changes more than the comment lines")
    lines = text.split(b"\r\n")
    findings = run(qfm, "lint", draft, "--pass-through", expect=(0, 1)).decode("latin-1").splitlines()
    for finding in findings:
        number, glyph = re.search(r":(\d+): the \S+(?: \S+)* form ([\d ]+) is also", finding).groups()
        above = int(number) - 2
        notes = []
        while above >= 0 and lines[above].startswith(b"# "):
            notes.append(lines[above].decode("latin-1"))
            above -= 1
        if not any(n.startswith(f"# glyph {glyph} ") for n in notes):
            fail(f"no comment explains {finding}")
    print(f"the draft is clean; lint --pass-through finds {len(findings)} forms, each explained above it")


def main(qfm, unicode_dir, word_list, source, layout):
    expectation = Expectation(Unicode(unicode_dir), source, layout)
    words, unencodable = [], 0
    for line in Path(word_list).read_text(encoding="utf-8").splitlines()[1:]:
        word = line.split("/")[0]
        try:
            word.encode(source)
            words.append(word)
        except UnicodeEncodeError:
            unencodable += 1

    with tempfile.TemporaryDirectory() as folder:
        draft, text = Path(folder) / "draft.qfm", Path(folder) / "words.txt"
        run(qfm, "new", "--source", source, "--glyphs", layout, "-o", draft)
        check_draft(qfm, draft)
        text.write_text("".join(w + "\n" for w in words), encoding="utf-8")
        rendered = run(qfm, "render", draft, text, "--encoding", source).split(b"\n")
        roundtrip = run(qfm, "roundtrip", draft, text, "--encoding", source, expect=(0, 1)).decode("latin-1")

    checked, left_out, wrong = 0, 0, []
    for number, word in enumerate(words):
        expected = expectation.render(word)
        if expected is None:
            left_out += 1
        elif rendered[number] != expected:
            wrong.append(f"{word!r}: {rendered[number].hex(' ')} instead of {expected.hex(' ')}")
        else:
            checked += 1
    print(f"{len(words)} words of {word_list} ({unencodable} not in {source}): {checked} render "
          f"as Unicode's joining says, {left_out} hold a letter {layout} has no form for")
    if wrong:
        fail(f"{len(wrong)} words render otherwise, such as\n  " + "\n  ".join(wrong[:10]))

    # What the layout explains: marks written as nothing, and glyph codes that a byte also
    # writes as it passes through undefined.
    written, passing = expectation.written(), expectation.passing()
    shared = {bytes([b]): c for b, c in passing.items() if bytes([b]) in written}
    dropped = {c for c, forms in expectation.drafted.items()
               if forms and forms[ISOLATED] == b"" and expectation.unicode.joining_type(c) in ("T", "C", "U")}
    explained = {}
    for number, word in enumerate(words, 1):
        marks = sorted({f"U+{ord(c):04X}" for c in word if ord(c) in dropped})
        glyphs = expectation.render(word, left_out_passes=True)
        codes = sorted({f"{g[0]}" for g in shared if g in glyphs})
        if marks or codes:
            explained[number] = ("marks written as nothing " + " ".join(marks) if marks else "") + \
                                ("; " if marks and codes else "") + \
                                ("glyphs a byte also writes " + " ".join(codes) if codes else "")
    failed = {int(n) for n in re.findall(r"^[^\n]*?:(\d+):\d+: ", roundtrip, re.M)}
    unexplained = sorted(failed - set(explained))
    print(f"roundtrip: {len(words) - len(failed)} words come back, {len(failed)} do not, all "
          f"among the {len(explained)} the layout explains:")
    for code, character in sorted(shared.items()):
        name = f"U+{character:04X}" if character is not None else "a byte undefined in " + source
        print(f"  glyph {code[0]} is also byte {code[0]} ({name}) passing through undefined")
    for character in sorted(dropped):
        print(f"  U+{character:04X} is written as nothing")
    for number in sorted(failed)[:5]:
        print(f"  for instance line {number}, {words[number - 1]!r}: {explained.get(number)}")
    if unexplained:
        fail(f"{len(unexplained)} words do not come back and nothing explains it, such as " +
             ", ".join(repr(words[n - 1]) for n in unexplained[:10]))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
