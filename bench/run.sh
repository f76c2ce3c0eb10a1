#!/usr/bin/env bash
# make bench: every benchmark of the native tree, one after the other.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

echo "== qfm fmt"
bash "$here/fmt_bench.sh"

echo "== qfm render"
bash "$here/render_bench.sh"
