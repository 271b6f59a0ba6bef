#!/usr/bin/env bash
# A private PC/SC stack for tests: pcscd with only the virtual reader, in a
# network namespace of its own (the virtual reader listens on every interface,
# so it must see nothing but loopback), and an emulated memory card.
#   scripts/pcsc.sh start DIR                 pcscd, pid in DIR/pcscd.pid
#   scripts/pcsc.sh card DIR HEXBYTES [OPT]   a memory card holding HEXBYTES in
#                                             reader 0 (OPT: --iso-only, --unreadable)
#   scripts/pcsc.sh uncard DIR                takes the card out
#   scripts/pcsc.sh stop DIR                  stops card and pcscd
# pcscd's socket is fixed (/run/pcscd/pcscd.comm): one pcscd per machine, so
# start refuses while another pcscd runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:?start|card|uncard|stop}
dir=${2:?state folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# A zombie still answers kill -0, and an orphan may wait a while to be reaped.
alive() {
  local pid=$1
  [ -n "$pid" ] && [ -r "/proc/$pid/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

gone() { ! alive "$1"; }

pid_of() { [ -f "$dir/$1.pid" ] && cat "$dir/$1.pid" || true; }

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1; shift
  for _ in $(seq 1 "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

reader0_state() {
  timeout 5 pcsc_scan -c -n 2>/dev/null |
    awk '/Reader 0:/ { r = 1; next } /Reader [0-9]+:/ { r = 0 } r && /Card state/ { print; exit }'
}
card_present() { reader0_state | grep -q 'Card inserted'; }
card_absent() { local s; s=$(reader0_state); [ -n "$s" ] && ! grep -q 'Card inserted' <<<"$s"; }
pcscd_answers() { timeout 5 pcsc_scan -r 2>/dev/null | grep -q 'Virtual PCD'; }

stop_pid() {  # name, seconds before KILL
  local pid; pid=$(pid_of "$1")
  if alive "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    wait_for $(($2 * 10)) gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait_for 20 gone "$pid" || true
  fi
  rm -f "$dir/$1.pid"
}

uncard() {
  local pid; pid=$(pid_of card)
  [ -n "$pid" ] || return 0
  stop_pid card 2
  if alive "$(pid_of pcscd)" && ! wait_for 50 card_absent; then
    echo "pcsc.sh: the card still shows as present" >&2
    return 1
  fi
}

case "$cmd" in
start)
  if alive "$(pid_of pcscd)"; then exit 0; fi
  for other in $(pgrep -x pcscd || true); do
    if alive "$other"; then
      echo "pcsc.sh: another pcscd is running (pid $other); only one pcscd can run on a machine: stop it first" >&2
      exit 1
    fi
  done
  # A pcscd that was killed leaves its socket and pid file; it refuses to start over them.
  if [ -e /run/pcscd/pcscd.comm ] && ! alive "$(tr -cd 0-9 </run/pcscd/pcscd.pid 2>/dev/null || true)"; then
    rm -f /run/pcscd/pcscd.comm /run/pcscd/pcscd.pid
  fi
  mkdir -p "$dir/readers" "$dir/python"
  cat >"$dir/readers/vpcd" <<'CONF'
FRIENDLYNAME "Virtual PCD"
DEVICENAME   /dev/null:0x8C7B
LIBPATH      /usr/lib/pcsc/drivers/serial/libifdvpcd.so
CHANNELID    0x8C7B
CONF
  ln -sfn /usr/lib/python3/dist-packages/Cryptodome "$dir/python/Crypto"
  # setsid, unshare, sh and nsenter all exec, so $! is pcscd itself.
  setsid unshare --net sh -c 'ip link set lo up && exec /usr/sbin/pcscd --foreground --config "$1"' \
    sh "$dir/readers" </dev/null >"$dir/pcscd.log" 2>&1 &
  echo $! >"$dir/pcscd.pid"
  pid=$!
  for _ in $(seq 1 100); do
    if pcscd_answers; then exit 0; fi
    alive "$pid" || break
    sleep 0.05
  done
  echo "pcsc.sh: pcscd did not start; see $dir/pcscd.log" >&2
  tail -n 20 "$dir/pcscd.log" >&2 || true
  stop_pid pcscd 2
  exit 1
  ;;
card)
  hex=${3?card memory as hexadecimal bytes}
  shift 3
  pcscd=$(pid_of pcscd)
  if ! alive "$pcscd"; then
    echo "pcsc.sh: pcscd is not running here; run start first" >&2
    exit 1
  fi
  uncard
  setsid nsenter --net="/proc/$pcscd/ns/net" \
    env PYTHONPATH="/usr/lib/python3/site-packages/virtualsmartcard:$dir/python" \
    /usr/bin/python3 "$root/scripts/vcard/memorycard.py" "$hex" "$@" </dev/null >"$dir/card.log" 2>&1 &
  echo $! >"$dir/card.pid"
  pid=$!
  for _ in $(seq 1 100); do
    if card_present; then exit 0; fi
    alive "$pid" || break
    sleep 0.1
  done
  echo "pcsc.sh: the card did not show as present; see $dir/card.log" >&2
  tail -n 20 "$dir/card.log" >&2 || true
  stop_pid card 2
  exit 1
  ;;
uncard)
  uncard
  ;;
stop)
  stop_pid card 2
  stop_pid pcscd 5
  ;;
*) echo "usage: $0 start|card|uncard|stop DIR [HEXBYTES]" >&2; exit 2 ;;
esac
