#!/usr/bin/env bash
# The Debian packages the Windows build needs beside the Linux ones: the
# mingw-w64 cross compilers (posix threads), Wine to run the programs and
# their tests, NSIS for the installer, and a display server with xdotool
# (and ImageMagick's import for a picture) for trying the installed program
# as a store keeper would.
set -euo pipefail
exec "$(dirname "$0")/../install-deps.sh" \
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  wine wine64 nsis \
  xvfb xdotool x11-utils imagemagick \
  qt6-base-dev-tools qt6-translations-l10n
