#!/usr/bin/env bash
# make dist: the Windows installer, the portable zip and the Debian package of qfm, made
# from the native and win32 build trees into build/dist/. The version is the CMake
# project's, read from the native tree's cache.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native=$root/build/native
win32=$root/build/win32
dist=$root/build/dist
here=$root/packaging

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$native/CMakeCache.txt")
[ -n "$version" ] || { echo "make-dist: no version in $native/CMakeCache.txt" >&2; exit 1; }

need() {
  local file
  for file in "$@"; do
    [ -e "$file" ] || { echo "make-dist: $file is missing; build with 'make native win32'" >&2; exit 1; }
  done
}
need "$win32/app/Vorlix.exe" "$win32/render/engine/TESSRA32.DLL" "$win32/cli/qfm.exe" \
     "$win32/app/Vorlix.hlp" "$win32/samples/fonts/TessraNaskh8.ttf" \
     "$win32/samples/fonts/TessraNaskh1256.ttf" "$native/cli/qfm" "$native/docs/qfm.1" \
     "$native/docs/html/index.html"

samples=(arabic.qfm arabic-sample.txt arabic-sample.rendered arabic-cases.txt)

rm -rf "$dist"
mkdir -p "$dist"
stage=$dist/stage
trap 'rm -rf "$stage"' EXIT

# Line ends for Windows readers of the text files we write ourselves.
crlf() { sed 's/$/\r/' "$1" >"$2"; }

# One folder as the program folder holds it: the installer and the zip both take it.
stage_windows() {
  local dir=$stage/windows
  mkdir -p "$dir/Manual" "$dir/Samples" "$dir/Fonts"
  cp "$win32/app/Vorlix.exe" "$win32/render/engine/TESSRA32.DLL" "$win32/cli/qfm.exe" \
     "$win32/app/Vorlix.hlp" "$dir/"
  [ -f "$win32/app/Vorlix.cnt" ] && cp "$win32/app/Vorlix.cnt" "$dir/"
  # The build trees keep debugging information; what ships does not need it.
  i686-w64-mingw32-strip "$dir/Vorlix.exe" "$dir/TESSRA32.DLL" "$dir/qfm.exe"
  cp -r "$native/docs/html/." "$dir/Manual/"
  local sample
  for sample in "${samples[@]}"; do cp "$root/samples/$sample" "$dir/Samples/"; done
  cp "$win32/samples/fonts/"*.ttf "$dir/Fonts/"
  crlf "$root/LICENSE" "$dir/LICENSE.txt"
  crlf "$root/samples/fonts/OFL.txt" "$dir/OFL.txt"
}

# The installer script lists every staged file, so that the uninstaller removes exactly
# those and leaves anything the user put beside them.
write_file_lists() {
  local dir=$stage/windows list_in=$stage/install-files.nsh list_out=$stage/uninstall-files.nsh
  : >"$list_in"; : >"$list_out"
  local folder file
  while IFS= read -r folder; do
    [ "$folder" = Fonts ] && continue  # the fonts go to the system's Fonts folder
    local win=${folder//\//\\}
    echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >>"$list_in"
    while IFS= read -r file; do
      echo "File \"$dir/${folder:+$folder/}$file\"" >>"$list_in"
      echo "Delete \"\$INSTDIR${win:+\\$win}\\$file\"" >>"$list_out"
    done < <(cd "$dir/$folder" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
  done < <(cd "$dir" && find . -type d -printf '%P\n' | LC_ALL=C sort)
  # Folders deepest first; RMDir leaves one that still holds the user's files.
  while IFS= read -r folder; do
    if [ -n "$folder" ] && [ "$folder" != Fonts ]; then
      echo "RMDir \"\$INSTDIR\\${folder//\//\\}\"" >>"$list_out"
    fi
  done < <(cd "$dir" && find . -type d -printf '%P\n' | LC_ALL=C sort -r)
}

make_installer() {
  write_file_lists
  makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage/windows" -DLISTS="$stage" \
    -DOUTFILE="$dist/Vorlix-$version-setup.exe" -DICON="$root/resources/Vorlix.ico" "$here/windows/Vorlix.nsi"
}

make_zip() {
  local folder=$stage/zip/Vorlix-$version
  mkdir -p "$folder"
  cp -r "$stage/windows/." "$folder/"
  crlf "$here/windows/README.txt" "$folder/README.txt"
  (cd "$stage/zip" && zip -q -r -X "$dist/Vorlix-$version-win32.zip" "Vorlix-$version")
}

stage_windows
make_installer
make_zip
bash "$here/debian/make-deb.sh" "$version" "$dist"
rm -rf "$stage"
ls -l "$dist"
