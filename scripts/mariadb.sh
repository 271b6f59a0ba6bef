#!/usr/bin/env bash
# A private MariaDB server for tests and benchmarks: its own data directory,
# unix socket and loopback port. No systemd, nothing outside DIR.
#   scripts/mariadb.sh start DIR [PORT]   prints the server URL on stdout
#   scripts/mariadb.sh stop DIR
# OVINTRA_MARIADB_BUFFER_POOL sizes the buffer pool (default 256M); a benchmark
# over a million employees wants about 2G, so its tables stay in memory.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?data folder}
port=${3:-33061}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

case "$cmd" in
start)
  # Its own temporary folder: at start a server deletes the #sql* files of its
  # tmpdir, so servers sharing /tmp break each other's installs and queries.
  mkdir -p "$dir/tmp"
  if [ ! -d "$dir/data/mysql" ]; then
    if ! mariadb-install-db --no-defaults --user=root --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1; then
      echo "MariaDB system tables were not installed; see $dir/install.log" >&2
      tail -n 20 "$dir/install.log" >&2 || true
      rm -rf "$dir/data"
      exit 1
    fi
  fi
  /usr/sbin/mariadbd --no-defaults --user=root --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$dir/mysqld.sock" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" \
    --log-error="$dir/error.log" --innodb-buffer-pool-size="${OVINTRA_MARIADB_BUFFER_POOL:-256M}" \
    --innodb-flush-log-at-trx-commit=2 --character-set-server=utf8mb4 \
    --max-connections=500 </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/mariadbd.pid"
  for _ in $(seq 1 300); do
    if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
      echo "mysql://root@localhost/?socket=$dir/mysqld.sock"
      exit 0
    fi
    kill -0 "$(cat "$dir/mariadbd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "MariaDB did not start; see $dir/error.log" >&2
  tail -n 20 "$dir/error.log" >&2 || true
  exit 1
  ;;
stop)
  [ -f "$dir/mariadbd.pid" ] || exit 0
  pid=$(cat "$dir/mariadbd.pid")
  if kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/mariadbd.pid"
  ;;
*) echo "usage: $0 start|stop DIR [PORT]" >&2; exit 2 ;;
esac
