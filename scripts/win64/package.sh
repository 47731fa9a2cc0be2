#!/usr/bin/env bash
# What a store keeper receives, from a Windows build folder: a folder to
# unzip and start (Kelvora-<version>-win64.zip) and an installer made with
# NSIS (Kelvora-<version>-setup.exe), both in the build folder.
#   package.sh BUILD_DIR
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
version=$(cat "$build/version.txt")
name=Kelvora-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage"

# The programs, the DLLs beside them (not the test library), Qt's plugins
# and Hungarian texts, and the folders that ship with the program.
cp "$build/Kelvora.exe" "$build/Kelvora_Upd.exe" "$stage/"
for tool in pg_dump.exe psql.exe; do
  [ -f "$build/$tool" ] && cp "$build/$tool" "$stage/"
done
for f in "$build"/*.dll; do
  case "$(basename "$f")" in Qt6Test.dll) ;; *) cp "$f" "$stage/" ;; esac
done
for d in platforms sqldrivers styles imageformats tls translations Lang Help; do
  cp -r "$build/$d" "$stage/"
done
# The readme in the code page Notepad of every Windows reads with its
# byte-order mark: UTF-8 with BOM, CR LF.
printf '\xef\xbb\xbf' > "$stage/OLVASSEL.txt"
sed 's/$/\r/' "$repo/src/app/win/OLVASSEL.txt" >> "$stage/OLVASSEL.txt"

# Every DLL a program or plugin imports must lie beside it or be one of
# Windows' own (as Wine's system folder has them).
sys=${WINEPREFIX:-$build/wineprefix}/drive_c/windows/system32
missing=0
if [ -d "$sys" ]; then
  while IFS= read -r dll; do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    # API sets are names the loader resolves, not files.
    case "$lower" in api-ms-win-*|ext-ms-*) continue ;; esac
    if ! ls "$stage" | tr 'A-Z' 'a-z' | grep -qx "$lower" && ! ls "$sys" | tr 'A-Z' 'a-z' | grep -qx "$lower"; then
      echo "package: $dll is imported but not shipped" >&2
      missing=1
    fi
  done < <(find "$stage" -iname '*.exe' -o -iname '*.dll' | xargs -n1 x86_64-w64-mingw32-objdump -p \
           | sed -n 's/^\s*DLL Name: //p' | sort -u)
fi
[ $missing = 0 ] || exit 1

# The zip: the folder itself, so that it unzips as one.
rm -f "$build/$name.zip"
(cd "$build/package" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")
unzip -tq "$build/$name.zip" >/dev/null

# The installer; the uninstaller removes exactly the files it installed.
list=$build/package/uninstall-files.nsh
{
  echo '!macro KELVORA_UNINSTALL_FILES'
  (cd "$stage" && find . -type f | sed 's#^\./##' | sort) | while IFS= read -r f; do
    echo "  Delete \"\$INSTDIR\\${f//\//\\}\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | sed 's#^\./##' | sort -r) | while IFS= read -r d; do
    echo "  RMDir \"\$INSTDIR\\${d//\//\\}\""
  done
  echo '!macroend'
} > "$list"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE="$stage" -DICON="$repo/src/app/win/Kelvora.ico" \
  -DUNINSTALL_LIST="$list" -DOUTFILE="$build/Kelvora-$version-setup.exe" "$repo/src/app/win/Kelvora.nsi"
echo "package: $build/$name.zip"
echo "package: $build/Kelvora-$version-setup.exe"
