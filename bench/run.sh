#!/usr/bin/env bash
# make bench: every benchmark, one after the other: the native tree's, then the editor's
# under Wine (built in the win32 tree).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

echo "== qfm fmt"
bash "$here/fmt_bench.sh"

echo "== qfm render"
bash "$here/render_bench.sh"

echo "== qfm unrender on a document"
bash "$here/document_bench.sh"

echo "== editor under Wine"
bash "$here/editor_bench.sh"
