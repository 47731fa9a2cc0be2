#!/usr/bin/env bash
# Starts (start DIR), restarts (restart DIR) or stops (stop DIR) the throw-away PostgreSQL server the
# server variants of the tests use: a cluster in DIR/data, listening only on
# a Unix socket in DIR, trust authentication for the local user. Without a
# server binary it leaves DIR/unavailable behind and the server variants
# report themselves skipped.
set -u
cmd=${1:?start or stop}
dir=${2:?folder}
port=${KELVORA_TEST_PG_PORT:-55432}
# A test of TCP connections (TLS) asks for KELVORA_TEST_PG_LISTEN=127.0.0.1.
# Tests need no durability; a benchmark of commits does (KELVORA_TEST_PG_FSYNC=on).
fsync=${KELVORA_TEST_PG_FSYNC:-off}
bindir=""
for d in "$(command -v pg_ctl 2>/dev/null | xargs -r dirname)" /usr/lib/postgresql/*/bin; do
  if [ -n "$d" ] && [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir=$d; fi
done
as_owner() {
  # The server refuses to run as root: run it as postgres then.
  if [ "$(id -u)" -eq 0 ]; then
    su postgres -s /bin/sh -c "$(printf '%q ' "$@")"
  else
    "$@"
  fi
}
case "$cmd" in
start)
  mkdir -p "$dir"
  rm -f "$dir/unavailable" "$dir/ready"
  if [ -z "$bindir" ]; then
    echo "no PostgreSQL server binary installed" > "$dir/unavailable"
    exit 0
  fi
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir/data"
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; exit 1; }
  # One role must give a password: the tests of the password question.
  { echo "local all kelvora_jelszo scram-sha-256"; echo "host all kelvora_jelszo 127.0.0.1/32 scram-sha-256"
    cat "$dir/data/pg_hba.conf"; } > "$dir/pg_hba.new"
  cat "$dir/pg_hba.new" > "$dir/data/pg_hba.conf" && rm -f "$dir/pg_hba.new"
  # Windows test programs under Wine have no Unix sockets: they reach the
  # server over the loopback (KELVORA_TEST_PG_TCP=1), at a port of its own.
  listen="'${KELVORA_TEST_PG_LISTEN:-}'"
  rm -f "$dir/host"
  if [ "${KELVORA_TEST_PG_TCP:-0}" = 1 ]; then listen=127.0.0.1; echo 127.0.0.1 > "$dir/host"; fi
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -p $port -c listen_addresses=$listen -c fsync=$fsync -c max_connections=60" start >/dev/null \
    || { cat "$dir/server.log"; exit 1; }
  echo "$port" > "$dir/ready"
  ;;
restart)
  # A test of its own server: the sessions are ended as by an administrator.
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 60 restart >/dev/null || { cat "$dir/server.log"; exit 1; }
  ;;
stop)
  if [ -n "$bindir" ] && [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  fi
  rm -f "$dir/ready"
  ;;
esac
