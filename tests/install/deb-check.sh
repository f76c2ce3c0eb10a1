#!/usr/bin/env bash
# The Debian package as a user meets it: unpacked, its qfm tells its version and renders
# the sample it ships exactly as the sample's own rendering says, and its man page reads.
# deb-check.sh DIST VERSION
set -u
dist=$1 version=$2
debs=("$dist"/qfm_"$version"_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAILED: no qfm_${version}_*.deb in $dist: run 'make dist'"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passes=0 failures=0
check() {  # check WHAT COMMAND...: runs the command, reports it by name
  local what=$1; shift
  if "$@" >"$work/out.log" 2>&1; then
    echo "ok: $what"; passes=$((passes + 1))
  else
    echo "FAILED: $what"; sed 's/^/  /' "$work/out.log"; failures=$((failures + 1))
  fi
}

dpkg-deb -x "$deb" "$work/root" || { echo "FAILED: dpkg-deb -x $deb"; exit 1; }
qfm=$work/root/usr/bin/qfm
examples=$work/root/usr/share/doc/qfm/examples

check "the package is named qfm, version $version" \
  bash -c "[ \"\$(dpkg-deb -f '$deb' Package Version)\" = \"Package: qfm
Version: $version\" ]"
check "qfm --version says $version" bash -c "[ \"\$('$qfm' --version)\" = 'qfm $version' ]"
check "qfm render gives the sample's own rendering" bash -c \
  "'$qfm' render '$examples/arabic.qfm' '$examples/arabic-sample.txt' '$work/rendered' &&
   cmp '$work/rendered' '$examples/arabic-sample.rendered'"
check "qfm test --cases passes the sample's cases" \
  "$qfm" test "$examples/arabic.qfm" --cases "$examples/arabic-cases.txt"
check "man -l reads the man page" bash -c \
  "MANPAGER=cat MANWIDTH=80 man -l '$work/root/usr/share/man/man1/qfm.1.gz' | grep -q 'qfm render'"
check "the HTML manual and both licences are there" bash -c \
  "[ -f '$work/root/usr/share/doc/qfm/html/index.html' ] &&
   grep -q 'License: Expat' '$work/root/usr/share/doc/qfm/copyright' &&
   grep -q 'License: OFL-1.1' '$work/root/usr/share/doc/qfm/copyright'"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
