#!/usr/bin/env bash
# The packages qfm writes pass Info-ZIP's unzip -t and Python's zipfile, and qfm reads a
# package that Info-ZIP's zip wrote to a pipe, with a data descriptor after each entry.
# Usage: zip-tools.sh QFM DESCRIPTION FIXTURES
set -euo pipefail
qfm=$1 description=$2 fixtures=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {
  unzip -tq "$1" >/dev/null || { echo "unzip -t fails on $1" >&2; exit 1; }
  python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' "$1" ||
    { echo "zipfile fails on $1" >&2; exit 1; }
}

for fixture in arabic.docx arabic.odt; do
  "$qfm" unrender "$description" "$fixtures/$fixture" "$work/out-$fixture" --encoding cp1256
  check "$work/out-$fixture"
done

mkdir "$work/parts"
(cd "$work/parts" && unzip -q "$fixtures/arabic.docx" && zip -q -r - . | cat > "$work/piped.docx")
python3 -c 'import sys, zipfile; sys.exit(not all(e.flag_bits & 8 for e in zipfile.ZipFile(sys.argv[1]).infolist() if not e.is_dir()))' \
  "$work/piped.docx" || { echo "zip wrote no data descriptors" >&2; exit 1; }
"$qfm" unrender "$description" "$work/piped.docx" "$work/out-piped.docx" --encoding cp1256
check "$work/out-piped.docx"
unzip -p "$work/out-piped.docx" word/document.xml | grep -q 'السلام عليكم' ||
  { echo "the piped package's text did not come back" >&2; exit 1; }
echo "zip tools: ok"
