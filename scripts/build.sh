#!/usr/bin/env bash
# Installs what is missing, then configures and builds incrementally into build/
# (OVINTRA_BUILD_DIR elsewhere; OVINTRA_SANITIZE=1 builds with the sanitizers).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${OVINTRA_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOVINTRA_SANITIZE="$([ -n "${OVINTRA_SANITIZE:-}" ] && echo ON || echo OFF)" >/dev/null
fi
cmake --build "$build" -j "${OVINTRA_JOBS:-$(nproc)}"
