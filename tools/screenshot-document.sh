#!/usr/bin/env bash
# The README's picture of a legacy document before and after qfm unrender, as LibreOffice
# shows them: the Word fixture in the sample's glyph font, and the same document turned
# into Unicode Arabic in Amiri. LibreOffice headless prints both to PDF with the sample's
# fonts installed for it alone; pdftoppm makes PNGs; ImageMagick puts them one above
# the other.
# Usage: tools/screenshot-document.sh [OUT]   (default docs/document-before-after.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/document-before-after.png}
qfm=$root/build/native/cli/qfm
fonts=$root/build/native/samples/fonts
[ -x "$qfm" ] && [ -f "$fonts/TessraNaskh8.ttf" ] || { echo "screenshot-document: run 'make native'" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.fonts" "$work/pdf"
cp "$fonts"/*.ttf "$work/home/.fonts/"
cp "$root/tests/documents/arabic.docx" "$work/before.docx"
"$qfm" unrender "$root/samples/arabic.qfm" "$work/before.docx" "$work/after.docx" --encoding cp1256 --to-font Amiri
HOME=$work/home soffice "-env:UserInstallation=file://$work/profile" --headless --convert-to pdf \
  --outdir "$work/pdf" "$work/before.docx" "$work/after.docx" >/dev/null 2>&1
for name in before after; do
  pdftoppm -png -r 130 -f 1 -l 1 -singlefile "$work/pdf/$name.pdf" "$work/$name"
  # The page's top half holds the header and the text; a caption above each.
  convert "$work/$name.png" -crop 100%x48%+0+0 +repage -trim +repage -bordercolor white -border 20 \
    -gravity north -splice 0x34 -font DejaVu-Sans -pointsize 18 \
    -annotate +0+6 "$( [ "$name" = before ] && echo "Before: glyph codes in Tessra Naskh 8" ||
                      echo "After qfm unrender --encoding cp1256 --to-font Amiri")" "$work/$name-cut.png"
done
convert "$work/before-cut.png" "$work/after-cut.png" -background white -gravity center -append \
  -bordercolor "#888888" -border 1 +repage "$out"
echo "screenshot-document: $out"
