#!/usr/bin/env bash
# Installs the Debian packages Kelvora needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
#   install-deps.sh            the Linux build's packages
#   install-deps.sh PKG...     these packages instead (scripts/win64)
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  libqscintilla2-qt6-dev libsqlite3-dev libzip-dev libcurl4-openssl-dev libcups2-dev libsodium-dev
  libqt6sql6-psql libpq-dev postgresql
  libsecret-1-dev gnome-keyring dbus-daemon libsecret-tools
  libbenchmark-dev
  pxlib-dev
  xvfb xauth unzip sqlite3 poppler-utils python3-xlrd python3-aiosmtpd zbar-tools cups
  qt6-translations-l10n
  xdg-utils
  fonts-dejavu-core
)
[ $# -gt 0 ] && PKGS=("$@")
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
