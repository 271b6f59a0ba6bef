#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private MariaDB
# server, a private 3-node Galera cluster (and the PC/SC stack when its script
# is there), runs every test with ctest and stops the services on every exit path.
# Under CI (or with OVINTRA_SANITIZE=1) the whole suite then runs once more, built
# with AddressSanitizer and UndefinedBehaviorSanitizer in build-san/.
#   OVINTRA_TEST_MYSQL_PORT     the private server's port (33071)
#   OVINTRA_TEST_GALERA_PORT    the cluster's base port; it uses base to base+23. Default 34400, or
#                               with OVINTRA_TEST_MYSQL_PORT set 34000 + 100 * (that port mod 100),
#                               so parallel runs with their own MariaDB ports get their own clusters
#   OVINTRA_NO_GALERA=1         leaves the cluster out of a local run (not under CI)
#   OVINTRA_SANITIZE=1          the sanitizer pass in a local run too
# Under CI the C++ sources are checked against .clang-format first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVINTRA_BUILD_DIR:-$root/build}
sanitize=${OVINTRA_SANITIZE:-}
[ "${CI:-}" = "true" ] && sanitize=1
san_build=${OVINTRA_SAN_BUILD_DIR:-$root/build-san}
"$root/scripts/install-deps.sh"
# Under CI the sources must match .clang-format ("scripts/format.sh fix" formats them).
[ "${CI:-}" = "true" ] && "$root/scripts/format.sh" check

run=$(mktemp -d /tmp/ovintra-test.XXXXXX)
galera_pid=
cleanup() {
  [ -n "$galera_pid" ] && wait "$galera_pid" 2>/dev/null || true
  [ -x "$root/scripts/pcsc.sh" ] && "$root/scripts/pcsc.sh" stop "$run/pcsc" || true
  "$root/scripts/galera.sh" stop "$run/galera" 2>/dev/null || true
  "$root/scripts/mariadb.sh" stop "$run/mariadb" || true
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The cluster takes 10 to 20 s to form: it starts while the build runs.
want_galera=
if [ -z "${OVINTRA_NO_GALERA:-}" ] || [ "${CI:-}" = "true" ]; then
  want_galera=1
  chmod 711 "$run"  # the nodes run as user mysql
  galera_port=34400
  [ -n "${OVINTRA_TEST_MYSQL_PORT:-}" ] && galera_port=$((34000 + 100 * (OVINTRA_TEST_MYSQL_PORT % 100)))
  "$root/scripts/galera.sh" start "$run/galera" "${OVINTRA_TEST_GALERA_PORT:-$galera_port}" >"$run/galera.url" 2>"$run/galera.err" &
  galera_pid=$!
fi
OVINTRA_SANITIZE= "$root/scripts/build.sh"
[ -n "$sanitize" ] && OVINTRA_SANITIZE=1 OVINTRA_BUILD_DIR="$san_build" "$root/scripts/build.sh"

export XDG_RUNTIME_DIR="$run/xdg"; mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

if url=$("$root/scripts/mariadb.sh" start "$run/mariadb" "${OVINTRA_TEST_MYSQL_PORT:-33071}"); then
  export OVINTRA_TEST_MYSQL="$url"
elif [ "${CI:-}" = "true" ]; then
  echo "MariaDB could not start; the MariaDB tests are required under CI" >&2
  exit 1
else
  echo "MariaDB could not start: its tests are skipped" >&2
fi
[ "${CI:-}" = "true" ] && export OVINTRA_REQUIRE_MYSQL=1 OVINTRA_REQUIRE_PCSC=1 OVINTRA_REQUIRE_GALERA=1

if [ -n "$want_galera" ]; then
  if wait "$galera_pid"; then
    export OVINTRA_TEST_GALERA="$(cat "$run/galera.url")" OVINTRA_TEST_GALERA_DIR="$run/galera"
  elif [ "${CI:-}" = "true" ]; then
    cat "$run/galera.err" >&2
    echo "The Galera cluster could not start; the cluster tests are required under CI" >&2
    exit 1
  else
    cat "$run/galera.err" >&2
    echo "The Galera cluster could not start: its tests are skipped" >&2
  fi
  galera_pid=
fi

if [ -x "$root/scripts/pcsc.sh" ] && [ -z "${OVINTRA_NO_PCSC:-}" ]; then
  if "$root/scripts/pcsc.sh" start "$run/pcsc"; then
    export OVINTRA_TEST_PCSC=1 OVINTRA_PCSC_DIR="$run/pcsc"
  elif [ "${CI:-}" = "true" ]; then
    echo "pcscd could not start; the PC/SC tests are required under CI" >&2
    exit 1
  fi
fi

ctest --test-dir "$build" --output-on-failure -j "${OVINTRA_JOBS:-$(nproc)}" "$@"

if [ -n "$sanitize" ]; then
  echo "The suite once more under AddressSanitizer and UndefinedBehaviorSanitizer ($san_build)" >&2
  supp="$root/tests/sanitizers"
  ASAN_OPTIONS="detect_leaks=1" \
  LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$san_build" --output-on-failure -j "${OVINTRA_JOBS:-$(nproc)}" "$@"
fi
