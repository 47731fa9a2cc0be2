# Pieces the Windows build scripts share; sourced, not run. The caller sets
# log() before.
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The cache folder of a step (sdk, pgtools), keyed by the content of the
# script that makes it: change a step and it is made anew.
cache_folder() { echo "${KELVORA_WIN64_CACHE:-$HOME/.cache/kelvora}/win64-$1-$(sha256sum "$2" | cut -c1-16)"; }

# A step made already: say where and end the script.
done_if_ready() {
  if [ -f "$1/.complete" ]; then
    log "ready in $1"
    echo "$1"
    exit 0
  fi
}

# Puts the finished folder in place and ends the script.
finish_folder() {
  touch "$1.part/.complete"
  mv "$1.part" "$1"
  log "ready in $1"
  echo "$1"
  exit 0
}

# A deb-src entry for the same suite as the deb one, so apt-get source
# finds PACKAGE.
ensure_deb_src() {
  [ -n "$(apt-cache showsrc "$1" 2>/dev/null)" ] && return 0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $SUDO tee /etc/apt/sources.list.d/kelvora-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/kelvora-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}
