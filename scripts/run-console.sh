#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the console on
# the embedded SQLite database (created with demo data on first run). Under no
# display it starts a private Xvfb. Extra arguments go to the console.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVINTRA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
console="$build/bin/ovintra-console"
export OVINTRA_MODULE_DIR="${OVINTRA_MODULE_DIR:-$build/modules}"
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$console" "$@"
fi
exec "$console" "$@"
