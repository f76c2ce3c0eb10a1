#!/usr/bin/env bash
# LibreOffice reads back what qfm unrender --encoding writes: the fixtures converted to
# Unicode, opened in LibreOffice headless and exported as plain text, give the sample's
# text as qfm unrender gives it for the text file, in the fixtures' layout.
# Usage: office-readback.sh QFM DESCRIPTION FIXTURES SAMPLE.rendered
set -euo pipefail
qfm=$1 description=$2 fixtures=$(cd "$3" && pwd) rendered=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$qfm" unrender "$description" "$rendered" "$work/sample.txt" --encoding cp1256
# make-fixtures.py's layout: the footnote's number follows its paragraph, a line break
# ends the last paragraph's first line, and the header and footnote are not exported.
python3 - "$work/sample.txt" "$work/expected.txt" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
last = lines[0].rsplit(" ", 1)[1]
body = [lines[0], lines[1], "Latin 3: " + lines[3] + "1", lines[4], lines[5], lines[6], last]
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(body) + "\n")
PY

files=()
for fixture in arabic.docx arabic-symbol.docx arabic-libreoffice.docx arabic.odt arabic-symbol.odt; do
  out="$work/${fixture/./-}.${fixture##*.}"
  "$qfm" unrender "$description" "$fixtures/$fixture" "$out" --encoding cp1256
  files+=("$out")
done
soffice "-env:UserInstallation=file://$work/profile" --headless --convert-to "txt:Text (encoded):UTF8" \
  --outdir "$work/text" "${files[@]}" >/dev/null 2>&1
status=0
for out in "${files[@]}"; do
  text="$work/text/$(basename "${out%.*}").txt"
  # LibreOffice starts the file with a byte order mark and may end lines with CR LF.
  sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$text" > "$text.plain"
  if ! cmp -s "$text.plain" "$work/expected.txt"; then
    echo "LibreOffice reads other text from $(basename "$out"):" >&2
    diff "$work/expected.txt" "$text.plain" >&2 || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "LibreOffice read back ${#files[@]} documents"
exit "$status"
