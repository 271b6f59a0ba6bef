#!/usr/bin/env bash
# The console's start (database, security, module, main window with the
# module's search frame and its pick lists, drawn once: --screenshot) with
# OVINTRA_BENCH_ROWS demo employees (default 100000) against the same start on
# a database without employees. SQLite in a scratch folder always; MariaDB on
# the server OVINTRA_BENCH_MYSQL names (a socket URL, as scripts/mariadb.sh
# prints it) when set. Each start runs 5 times; the median counts.
#   bench/bench_console_start.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rows=${OVINTRA_BENCH_ROWS:-100000}
scratch=$(mktemp -d)
cleanup() {
    rm -rf "$scratch"
    if [ -n "${socket:-}" ]; then
        mariadb --no-defaults --socket="$socket" -uroot \
            -e "DROP DATABASE IF EXISTS ovintra_start_empty; DROP DATABASE IF EXISTS ovintra_start_full"
    fi
}
trap cleanup EXIT
export OVINTRA_MODULE_DIR="$build/modules" QT_QPA_PLATFORM=offscreen

now() { date +%s.%N; }
# Median seconds of five starts on the database URL.
start_time() {
    local url=$1 times=()
    for _ in 1 2 3 4 5; do
        local t0 t1
        t0=$(now)
        "$build/bin/ovintra-console" --database "$url" --module-dir "$build/modules" --screenshot "$scratch/shot.png" \
            >/dev/null 2>"$scratch/err.txt" || { cat "$scratch/err.txt" >&2; exit 1; }
        t1=$(now)
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
report() {
    local engine=$1 empty=$2 full=$3
    awk -v e="$empty" -v f="$full" -v n="$rows" -v engine="$engine" 'BEGIN {
        printf "console_start/%s/%d  empty_ms=%.0f  full_ms=%.0f  ratio=%.2f\n", engine, n, e * 1000, f * 1000, f / e }'
}

"$build/bin/ovintra-admin" init --database "sqlite:$scratch/empty.db" >/dev/null
"$build/bin/ovintra-admin" init --database "sqlite:$scratch/full.db" --demo "$rows" >/dev/null
report SQLite "$(start_time "sqlite:$scratch/empty.db")" "$(start_time "sqlite:$scratch/full.db")"

if [ -n "${OVINTRA_BENCH_MYSQL:-}" ]; then
    socket=${OVINTRA_BENCH_MYSQL#*socket=}
    [ "$socket" != "$OVINTRA_BENCH_MYSQL" ] || { echo "OVINTRA_BENCH_MYSQL has no socket=" >&2; exit 2; }
    mariadb --no-defaults --socket="$socket" -uroot -e "DROP DATABASE IF EXISTS ovintra_start_empty;
        CREATE DATABASE ovintra_start_empty; DROP DATABASE IF EXISTS ovintra_start_full; CREATE DATABASE ovintra_start_full"
    empty="mysql://root@localhost/ovintra_start_empty?socket=$socket"
    full="mysql://root@localhost/ovintra_start_full?socket=$socket"
    "$build/bin/ovintra-admin" init --database "$empty" >/dev/null
    "$build/bin/ovintra-admin" init --database "$full" --demo "$rows" >/dev/null
    report MySQL "$(start_time "$empty")" "$(start_time "$full")"
fi
