#!/usr/bin/python3
"""Makes the document benchmark's DOCX: glyph lines as its paragraphs.

    make-bench-document.py TEMPLATE.docx GLYPHS OUT.docx

GLYPHS holds lines of glyph codes (qfm render's output). Each becomes a paragraph of
runs in "Tessra Naskh 8", its bytes stored as ANSI characters, as a legacy document
stores them; every third paragraph has a bold word in the middle, so that part of the
text is converted in pieces. The other parts come from TEMPLATE (the test fixture).
"""
import sys
import zipfile

FONT = "Tessra Naskh 8"
RUN = f'<w:r><w:rPr><w:rFonts w:ascii="{FONT}" w:hAnsi="{FONT}"/>{{bold}}</w:rPr><w:t xml:space="preserve">{{text}}</w:t></w:r>'


def ansi(data):
    text = "".join(bytes([b]).decode("cp1252") if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else chr(b)
                   for b in data)
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def paragraph(number, line):
    cut = [k for k, b in enumerate(line) if b == 0x20]
    if number % 3 or len(cut) < 3:
        runs = [(line, "")]
    else:
        a, b = cut[len(cut) // 2 - 1], cut[len(cut) // 2]
        runs = [(line[:a], ""), (line[a:b], "<w:b/>"), (line[b:], "")]
    return "<w:p>" + "".join(RUN.format(bold=bold, text=ansi(part)) for part, bold in runs) + "</w:p>"


def main():
    template, glyphs, out = sys.argv[1:4]
    with zipfile.ZipFile(template) as source:
        document = source.read("word/document.xml").decode("utf-8")
        start = document.index("<w:body>") + len("<w:body>")
        end = document.index("<w:sectPr")
        lines = open(glyphs, "rb").read().split(b"\n")
        body = "".join(paragraph(k, line) for k, line in enumerate(lines) if line)
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
            for entry in source.infolist():
                data = source.read(entry.filename)
                if entry.filename == "word/document.xml":
                    data = (document[:start] + body + document[end:]).encode("utf-8")
                target.writestr(entry, data, zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    main()
