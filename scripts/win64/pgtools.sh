#!/usr/bin/env bash
# PostgreSQL's client programs for Windows (pg_dump, psql), cross-built from
# Debian's postgresql-15 source: a Windows seat archives and restores a
# server store with them, and they ship beside Kelvora.exe. Kept in a folder
# keyed by this script's content, as the libraries are (sdk.sh); apart from
# them, so the prebuilt libraries' pins stay as they are.
#   scripts/win64/pgtools.sh     build if needed; the last line is the folder
set -euo pipefail
key=$(sha256sum "$0" | cut -c1-16)
cache=${KELVORA_WIN64_CACHE:-$HOME/.cache/kelvora}
out=$cache/win64-pgtools-$key
log() { echo "win64 pgtools: $*" >&2; }
if [ -f "$out/.complete" ]; then
  log "ready in $out"
  echo "$out"
  exit 0
fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ -z "$(apt-cache showsrc postgresql-15 2>/dev/null)" ]; then
  # A deb-src entry for the same suite, so apt-get source works.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $SUDO tee /etc/apt/sources.list.d/kelvora-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/kelvora-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi
rm -rf "$out.part"
mkdir -p "$out.part/work"
cd "$out.part/work"
log "source of postgresql-15"
apt-get source --download-only postgresql-15 >/dev/null 2>&1 || { log "apt-get source postgresql-15 failed"; exit 1; }
tar xjf postgresql-15_*.orig.tar.bz2
cd postgresql-15*/
log "pg_dump and psql"
./configure --host=x86_64-w64-mingw32 --without-readline --without-zlib --without-icu >configure.log 2>&1 \
  || { tail -20 configure.log; exit 1; }
J=$(nproc)
for d in src/interfaces/libpq src/bin/pg_dump src/bin/psql; do
  make -C "$d" -j"$J" >make.log 2>&1 || { tail -20 make.log; exit 1; }
done
# They link the libpq.dll the libraries ship; only the programs are kept.
cp src/bin/pg_dump/pg_dump.exe src/bin/psql/psql.exe "$out.part/"
cd "$out.part" && rm -rf work
touch .complete
mv "$out.part" "$out"
log "ready in $out"
echo "$out"
