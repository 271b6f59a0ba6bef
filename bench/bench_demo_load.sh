#!/usr/bin/env bash
# `ovintra-admin init --demo N` on MariaDB against the `mariadb` client loading
# a dump of the same rows (mariadb-dump of what init wrote), both into fresh
# databases on the server OVINTRA_BENCH_MYSQL names (a socket URL, as
# scripts/mariadb.sh prints it). Prints both times and their ratio.
#   bench/bench_demo_load.sh [BUILD_DIR]    rows: OVINTRA_BENCH_ROWS (default 100000)
set -euo pipefail
build=${1:-build}
rows=${OVINTRA_BENCH_ROWS:-100000}
url=${OVINTRA_BENCH_MYSQL:?OVINTRA_BENCH_MYSQL names the server (mysql://root@localhost/DB?socket=PATH)}
socket=${url#*socket=}
[ "$socket" != "$url" ] || { echo "the URL has no socket=" >&2; exit 2; }
client=(mariadb --no-defaults --socket="$socket" -uroot)
dump=$(mktemp)
trap 'rm -f "$dump"; "${client[@]}" -e "DROP DATABASE IF EXISTS ovintra_load_admin; DROP DATABASE IF EXISTS ovintra_load_dump"' EXIT

"${client[@]}" -e "DROP DATABASE IF EXISTS ovintra_load_admin; CREATE DATABASE ovintra_load_admin;
                   DROP DATABASE IF EXISTS ovintra_load_dump; CREATE DATABASE ovintra_load_dump"
now() { date +%s.%N; }
t0=$(now)
"$build/bin/ovintra-admin" init --database "mysql://root@localhost/ovintra_load_admin?socket=$socket" --demo "$rows" >/dev/null
t1=$(now)
mariadb-dump --no-defaults --socket="$socket" -uroot ovintra_load_admin >"$dump"
t2=$(now)
"${client[@]}" ovintra_load_dump <"$dump"
t3=$(now)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v n="$rows" 'BEGIN {
    admin = b - a; client = d - c;
    printf "demo_load/MySQL/%d  admin_init_s=%.2f  client_dump_s=%.2f  ratio=%.2f\n", n, admin, client, admin / client }'
