#!/usr/bin/env bash
# The Debian packages the Windows build needs beside the Linux ones: the
# mingw-w64 cross compilers (posix threads), Wine to run the programs and
# their tests, NSIS for the installer, and a display server with xdotool
# for trying the installed program as a store keeper would.
set -euo pipefail
PKGS=(
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  wine wine64 nsis
  xvfb xdotool x11-utils
  qt6-base-dev-tools qt6-translations-l10n
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
