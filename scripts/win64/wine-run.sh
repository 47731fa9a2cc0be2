#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one cross-built program under
# Wine with the build's own prefix, the program's DLLs and Qt plugins beside
# Kelvora.exe in the build folder.
#   wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
# A Qt Test program's log does not reach a Unix pipe from Wine, so the log
# goes to a file (-o) and is printed from there.
set -u
build=$(cd "${1:?build folder}" && pwd); shift
prog=${1:?program}; shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${KELVORA_WINEPREFIX:-$build/wineprefix}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH="Z:${build//\//\\}"
# Wine hands no QT_* variable of the Unix side to its programs: the prefix's
# own environment says offscreen, and the tests' qt.conf (beside them) finds
# the plugins beside Kelvora.exe.
if [ ! -f "$WINEPREFIX/.kelvora-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.kelvora-ready" ]; then
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.kelvora-ready"
    fi
  ) 9>"$build/.wineprefix.lock"
fi
# The first Wine program starts the prefix's server, which would keep this
# program's output pipe open after it ends (and CTest waiting on it): start
# it apart, with no descriptor of ours.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
# So do the prefix's services (explorer, services.exe, ...), started by the
# first program that needs them: start them apart too.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
case "$(basename "$prog")" in
*tst_*.exe)
  for a in "$@"; do
    case "$a" in -o|-functions|-datatags|-help|--help) exec wine "$prog" "$@" ;; esac
  done
  # Nothing of Wine's keeps CTest's pipe: a console that Wine opens for a
  # helper the test starts (conhost) outlives the test with what it inherited.
  log=$(mktemp "${TMPDIR:-/tmp}/kelvora-wine-XXXXXX.txt")
  err=$(mktemp "${TMPDIR:-/tmp}/kelvora-wine-XXXXXX.err")
  wine "$prog" "$@" -o "Z:${log//\//\\},txt" </dev/null >/dev/null 2>"$err"
  rc=$?
  cat "$log"
  [ -s "$err" ] && cat "$err" >&2
  rm -f "$log" "$err"
  exit $rc
  ;;
esac
exec wine "$prog" "$@"
