#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private MariaDB
# server (and the PC/SC stack when its script is there), runs every test with
# ctest and stops the services on every exit path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVINTRA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"

run=$(mktemp -d /tmp/ovintra-test.XXXXXX)
cleanup() {
  [ -x "$root/scripts/pcsc.sh" ] && "$root/scripts/pcsc.sh" stop "$run/pcsc" || true
  "$root/scripts/mariadb.sh" stop "$run/mariadb" || true
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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
[ "${CI:-}" = "true" ] && export OVINTRA_REQUIRE_MYSQL=1 OVINTRA_REQUIRE_PCSC=1

if [ -x "$root/scripts/pcsc.sh" ] && [ -z "${OVINTRA_NO_PCSC:-}" ]; then
  if "$root/scripts/pcsc.sh" start "$run/pcsc"; then
    export OVINTRA_TEST_PCSC=1 OVINTRA_PCSC_DIR="$run/pcsc"
  elif [ "${CI:-}" = "true" ]; then
    echo "pcscd could not start; the PC/SC tests are required under CI" >&2
    exit 1
  fi
fi

ctest --test-dir "$build" --output-on-failure -j "${OVINTRA_JOBS:-$(nproc)}" "$@"
