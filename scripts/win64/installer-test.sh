#!/usr/bin/env bash
# Tries the installer as a store keeper's desk would meet it, in a fresh
# Wine prefix on a virtual display: a silent install into Program Files
# with its shortcuts; the installed Kelvora started on a fresh root shows
# the database chooser, opens the demo store and shows its main window; the
# uninstaller removes the program and leaves the data folder.
#   installer-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
version=$(cat "$build/version.txt")
setup=$build/Kelvora-$version-setup.exe
work=$build/installer-test
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
fail() { echo "installer test: $*" >&2; exit 1; }
say() { echo "installer test: $*"; }

# A display of our own; Wine draws the real Windows windows on it.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
export DISPLAY=$display

wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
pf=$drive/Program\ Files/Kelvora

wine "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w
[ -f "$pf/Kelvora.exe" ] && [ -f "$pf/Kelvora_Upd.exe" ] && [ -f "$pf/Uninstall.exe" ] || fail "programs not installed"
[ -f "$pf/platforms/qwindows.dll" ] && [ -f "$pf/sqldrivers/qsqlite.dll" ] || fail "Qt plugins not installed"
menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Kelvora
[ -f "$menu/Kelvora.lnk" ] && [ -f "$menu/Kelvora adatbázis karbantartás.lnk" ] || fail "no start menu shortcuts"
desk=$drive/users/Public/Desktop
[ -f "$desk/Kelvora.lnk" ] && [ -f "$desk/Kelvora adatbázis karbantartás.lnk" ] || fail "no desktop shortcuts"
[ ! -e "$pf/Kelvora.ini" ] || fail "a settings file inside Program Files"
say "installed into Program Files with its shortcuts"

# Waits up to $2 seconds for a window whose title matches $1; prints its id.
window() {
  local deadline=$((SECONDS + $2)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 1
  done
  return 1
}

wine "C:\\Program Files\\Kelvora\\Kelvora.exe" </dev/null >"$work/kelvora.log" 2>&1 &
chooser=$(window 'Kelvora program adatbázis választás' 120) || fail "the database chooser did not show"
say "the database chooser shows"
# The first entry, the test store, is selected: OK.
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || xdotool windowfocus --sync "$chooser"
xdotool key --clearmodifiers Return
main=$(window '^Kelvora: \[' 120) || fail "the main window did not show"
say "main window: $(xdotool getwindowname "$main")"
command -v import >/dev/null && import -display "$display" -window root "$work/main-window.png" 2>/dev/null || true

data=$drive/ProgramData/Kelvora/Data
[ -f "$data/kelvora.sqlite" ] || fail "no store in the all-users application-data folder"
items=$(sqlite3 "file:$data/kelvora.sqlite?mode=ro" "SELECT count(*) FROM cikkszam NOT INDEXED" 2>/dev/null || echo 0)
docs=$(sqlite3 "file:$data/kelvora.sqlite?mode=ro" "SELECT count(*) FROM mozgas WHERE konyvelve" 2>/dev/null || echo 0)
[ "$items" -gt 0 ] && [ "$docs" -gt 0 ] || fail "the demo store has $items items and $docs posted documents"
say "the demo store in C:\\ProgramData\\Kelvora\\Data: $items items, $docs posted documents"
wineserver -k 2>/dev/null || true
sleep 1

wine "C:\\Program Files\\Kelvora\\Uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
# The uninstaller copies itself away first and removes the folder from there.
for _ in $(seq 30); do [ -e "$pf/Kelvora.exe" ] || break; sleep 1; done
[ ! -e "$pf/Kelvora.exe" ] && [ ! -e "$pf" ] || fail "the program folder is still there"
[ ! -e "$menu" ] && [ ! -e "$desk/Kelvora.lnk" ] || fail "shortcuts left behind"
[ -f "$data/kelvora.sqlite" ] || fail "the uninstaller removed the data folder"
say "uninstalled: program and shortcuts gone, the data folder kept"
say "passed"
