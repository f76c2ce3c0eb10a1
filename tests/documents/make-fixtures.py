#!/usr/bin/python3
"""Makes the legacy documents that the document tests convert.

    make-fixtures.py SAMPLE.rendered OUTDIR [CORPUSDIR]

Each holds the Arabic sample's rendered lines (glyph codes of "Tessra Naskh 8", in
visual order, as legacy documents hold them) in Word's and LibreOffice's formats:
python-docx writes the DOCX, LibreOffice (soffice --headless) converts it to ODT. The
glyph font's bytes are stored as ANSI characters (code page 1252, the five bytes it
leaves out as U+0081, U+008D, U+008F, U+0090, U+009D) in arabic.docx, and as U+F000+byte
with the font declared symbol in arabic-symbol.docx. Both have a bold stretch and a
coloured one inside words, a paragraph that mixes Latin text in, a table, a header and a
footnote. LibreOffice also saves the ODT back as a Word document, arabic-libreoffice.docx,
whose XML differs from python-docx's (empty elements written in two tags, among others).
With CORPUSDIR, the document fuzzer's corpus gets the fixtures and copies cut
down to the parts that hold text and say how to read it, small enough to mutate.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

from docx import Document
from docx.opc.constants import RELATIONSHIP_TYPE as RT
from docx.opc.packuri import PackURI
from docx.opc.part import Part
from docx.oxml.ns import qn
from docx.oxml import OxmlElement
from docx.shared import RGBColor

GLYPH_FONT = "Tessra Naskh 8"
LATIN_FONT = "Liberation Serif"
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
FOOTNOTES = "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"


def ansi(data):
    return "".join(bytes([b]).decode("cp1252") if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)
                   else chr(b) for b in data)


def symbol(data):
    return "".join(chr(0xF000 + b) for b in data)


def glyph_run(paragraph, text, **formats):
    run = paragraph.add_run(text)
    run.font.name = GLYPH_FONT
    for name, value in formats.items():
        if name == "color":
            run.font.color.rgb = value
        else:
            setattr(run.font, name, value)
    return run


def add_footnote(document, paragraph, text):
    """python-docx writes no footnotes: the part and its reference are made here."""
    escaped = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    xml = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           f'<w:footnotes xmlns:w="{W}">'
           '<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
           '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/>'
           '</w:r></w:p></w:footnote>'
           '<w:footnote w:id="1"><w:p><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>'
           '<w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> </w:t></w:r>'
           f'<w:r><w:rPr><w:rFonts w:ascii="{GLYPH_FONT}" w:hAnsi="{GLYPH_FONT}"/></w:rPr>'
           f'<w:t xml:space="preserve">{escaped}</w:t></w:r></w:p></w:footnote></w:footnotes>')
    part = Part(PackURI("/word/footnotes.xml"), FOOTNOTES, xml.encode("utf-8"), document.part.package)
    document.part.relate_to(part, RT.FOOTNOTES)
    run = paragraph.add_run()
    properties = OxmlElement("w:rPr")
    align = OxmlElement("w:vertAlign")
    align.set(qn("w:val"), "superscript")
    properties.append(align)
    run._r.append(properties)
    reference = OxmlElement("w:footnoteReference")
    reference.set(qn("w:id"), "1")
    run._r.append(reference)


def declare_symbol(document):
    """The glyph font in word/fontTable.xml with the symbol character set."""
    for part in document.part.package.iter_parts():
        if str(part.partname) == "/word/fontTable.xml":
            blob = part.blob.decode("utf-8")
            font = (f'<w:font w:name="{GLYPH_FONT}"><w:charset w:val="02"/>'
                    '<w:pitch w:val="variable"/></w:font>')
            part._blob = blob.replace("</w:fonts>", font + "</w:fonts>").encode("utf-8")


def make_docx(lines, encode, path, symbol_charset):
    document = Document()
    header = document.sections[0].header.paragraphs[0]
    glyph_run(header, encode(lines[2]))
    # 1: a whole paragraph in the glyph font.
    glyph_run(document.add_paragraph(), encode(lines[0]))
    # 2: bold on letters inside a word, colour on others.
    line = lines[1]
    paragraph = document.add_paragraph()
    glyph_run(paragraph, encode(line[:3]))
    glyph_run(paragraph, encode(line[3:5]), bold=True)
    glyph_run(paragraph, encode(line[5:15]))
    glyph_run(paragraph, encode(line[15:18]), color=RGBColor(0xC0, 0x00, 0x00))
    glyph_run(paragraph, encode(line[18:]))
    # 3: Latin text, then the glyph font, with a footnote.
    paragraph = document.add_paragraph()
    paragraph.add_run("Latin 3: ").font.name = LATIN_FONT
    glyph_run(paragraph, encode(lines[3]))
    add_footnote(document, paragraph, encode(lines[4]))
    # 4 and 5 in a table, 6 in italics after a line break in the same paragraph.
    table = document.add_table(rows=1, cols=2)
    glyph_run(table.cell(0, 0).paragraphs[0], encode(lines[4]))
    glyph_run(table.cell(0, 1).paragraphs[0], encode(lines[5]))
    paragraph = document.add_paragraph()
    glyph_run(paragraph, encode(lines[6])).add_break()
    glyph_run(paragraph, encode(lines[0][:9]), italic=True)
    if symbol_charset:
        declare_symbol(document)
    document.save(path)


def convert(document, to, outdir, profile):
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                    "--convert-to", to, "--outdir", str(outdir), str(document)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cut_down(package, out, keep):
    with zipfile.ZipFile(package) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for entry in source.infolist():
            if entry.filename in keep:
                method = zipfile.ZIP_STORED if entry.filename == "mimetype" else zipfile.ZIP_DEFLATED
                target.writestr(entry, source.read(entry.filename), method, compresslevel=9)


def main():
    rendered, outdir = Path(sys.argv[1]), Path(sys.argv[2])
    lines = rendered.read_bytes().split(b"\n")
    outdir.mkdir(parents=True, exist_ok=True)
    make_docx(lines, ansi, outdir / "arabic.docx", False)
    make_docx(lines, symbol, outdir / "arabic-symbol.docx", True)
    profile = tempfile.mkdtemp(prefix="lo-profile-")
    try:
        for name in ("arabic.docx", "arabic-symbol.docx"):
            convert(outdir / name, "odt", outdir, profile)
        with tempfile.TemporaryDirectory() as saved:
            convert(outdir / "arabic.odt", "docx:MS Word 2007 XML", saved, profile)
            shutil.move(Path(saved) / "arabic.docx", outdir / "arabic-libreoffice.docx")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    if len(sys.argv) > 3:
        corpus = Path(sys.argv[3])
        corpus.mkdir(parents=True, exist_ok=True)
        docx = ["[Content_Types].xml", "word/document.xml", "word/fontTable.xml", "word/footnotes.xml"]
        odt = ["mimetype", "content.xml"]
        for name in ("arabic.docx", "arabic-symbol.docx", "arabic.odt", "arabic-symbol.odt",
                     "arabic-libreoffice.docx"):
            shutil.copy(outdir / name, corpus / name)
            cut_down(outdir / name, corpus / ("small-" + name), docx if name.endswith("docx") else odt)


if __name__ == "__main__":
    main()
