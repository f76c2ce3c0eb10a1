#!/usr/bin/env bash
# The Debian package of qfm: make-deb.sh VERSION DIST. Takes qfm, its man page and the
# HTML manual from the native tree and the sample (with its fonts) from the sources,
# writes DIST/qfm_VERSION_ARCH.deb and fails if lintian reports an error.
set -euo pipefail
version=$1 dist=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$root/build/native
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pkg=$work/qfm
doc=$pkg/usr/share/doc/qfm

# A license text as a copyright file's paragraph: indented, blank lines as " .".
license_paragraph() { sed -e 's/^[[:space:]]*$/./' -e 's/^/ /' "$1"; }

install -D -m 0755 "$native/cli/qfm" "$pkg/usr/bin/qfm"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$pkg/usr/bin/qfm"
install -d -m 0755 "$pkg/usr/share/man/man1" "$doc/html" "$doc/examples/fonts"
gzip -9n <"$native/docs/qfm.1" >"$pkg/usr/share/man/man1/qfm.1.gz"
cp -r "$native/docs/html/." "$doc/html/"
for sample in arabic.qfm arabic-sample.txt arabic-sample.rendered arabic-cases.txt; do
  cp "$root/samples/$sample" "$doc/examples/"
done
cp "$native/samples/fonts/"*.ttf "$doc/examples/fonts/"
sed "s/@VERSION@/$version/" "$here/changelog" | gzip -9n >"$doc/changelog.gz"
{
  sed '/^@EXPAT@$/,$d' "$here/copyright"
  license_paragraph "$root/LICENSE"
  echo
  echo "License: OFL-1.1"
  license_paragraph "$root/samples/fonts/OFL.txt"
} >"$doc/copyright"
find "$pkg" -type d -exec chmod 0755 {} +
find "$pkg/usr/share" -type f -exec chmod 0644 {} +

# The libraries qfm links against, as dpkg-shlibdeps finds them.
mkdir -p "$work/src/debian"
printf 'Source: qfm\n\nPackage: qfm\nArchitecture: any\n' >"$work/src/debian/control"
depends=$(cd "$work/src" && dpkg-shlibdeps -O "$pkg/usr/bin/qfm" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

mkdir -p "$pkg/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$pkg" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
    -e "s/@DEPENDS@/$depends/" "$here/control.in" >"$pkg/DEBIAN/control"

deb=$dist/qfm_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$pkg" "$deb" >/dev/null
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"
