#!/usr/bin/env bash
# scripts/format.sh check|fix: the C++ sources against .clang-format. "check" lists the files that differ
# and fails when there are any; "fix" rewrites them in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=${1:-check}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "$mode" in
  check)
    bad=0
    for f in "${files[@]}"; do
      if ! clang-format --style=file "$f" | cmp -s "$f" -; then
        echo "$f"
        bad=1
      fi
    done
    if [ "$bad" -ne 0 ]; then
      echo "These files differ from .clang-format; scripts/format.sh fix formats them." >&2
    fi
    exit "$bad"
    ;;
  fix)
    printf '%s\0' "${files[@]}" | xargs -0 -P "${OVINTRA_JOBS:-$(nproc)}" -n 16 clang-format --style=file -i
    ;;
  *)
    echo "usage: scripts/format.sh check|fix" >&2
    exit 2
    ;;
esac
