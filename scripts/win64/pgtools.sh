#!/usr/bin/env bash
# PostgreSQL's client programs for Windows (pg_dump, psql), cross-built from
# Debian's postgresql-15 source: a Windows seat archives and restores a
# server store with them, and they ship beside Kelvora.exe. Kept in a folder
# keyed by this script's content, as the libraries are (sdk.sh); apart from
# them, so the prebuilt libraries' pins stay as they are.
#   scripts/win64/pgtools.sh     build if needed; the last line is the folder
set -euo pipefail
log() { echo "win64 pgtools: $*" >&2; }
. "$(dirname "$0")/common.sh"
out=$(cache_folder pgtools "$0")
done_if_ready "$out"
ensure_deb_src postgresql-15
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
finish_folder "$out"
