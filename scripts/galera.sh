#!/usr/bin/env bash
# A private 3-node MariaDB Galera cluster on loopback for tests and benchmarks:
# its own folders under DIR, every address on 127.0.0.1, no systemd.
#   scripts/galera.sh start DIR [BASEPORT]   starts the 3 nodes, prints the cluster URL on stdout
#   scripts/galera.sh stop DIR               stops every node
#   scripts/galera.sh kill DIR NODE          kills node 1, 2 or 3 with SIGKILL (a crash)
#   scripts/galera.sh rejoin DIR NODE        recovers a killed or stopped node's position and starts it again
#   scripts/galera.sh isolate DIR NODE on|off
#                                            cuts the node off the cluster (it stays up, not Primary) or lets it back
#   scripts/galera.sh url DIR [NODE]         the cluster URL, or one node's
#   scripts/galera.sh wait DIR               waits until every node is up, Synced and in one cluster of 3
# Node N listens on BASEPORT+10*(N-1) for clients; +1 gcomm, +2 IST, +3 SST.
# BASEPORT defaults to OVINTRA_TEST_GALERA_PORT, else 34400. Run as root, the
# nodes run as user mysql (rsync's state transfer refuses root), so every
# folder above DIR must be traversable by others.
set -euo pipefail
cmd=${1:?start|stop|kill|rejoin|isolate|url|wait}
dir=${2:?cluster folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
nodes=(1 2 3)

base() {
  if [ -f "$dir/baseport" ]; then cat "$dir/baseport"; else echo "${OVINTRA_TEST_GALERA_PORT:-34400}"; fi
}
port() { echo $(($(base) + 10 * ($1 - 1) + $2)); }  # port NODE OFFSET
ndir() { echo "$dir/node$1"; }
admin() { mariadb --no-defaults --socket="$(ndir "$1")/mysqld.sock" -uroot -N -B "${@:2}"; }
status() { admin "$1" -e "SHOW STATUS LIKE '$2'" 2>/dev/null | cut -f2; }
alive() { [ -f "$(ndir "$1")/mariadbd.pid" ] && kill -0 "$(cat "$(ndir "$1")/mariadbd.pid")" 2>/dev/null; }
fail() {
  echo "Galera: $*" >&2
  for n in "${nodes[@]}"; do [ -f "$(ndir "$n")/error.log" ] && tail -n 15 "$(ndir "$n")/error.log" | sed "s/^/node$n: /" >&2; done
  exit 1
}

cluster_url() {
  local hosts=()
  for n in "${nodes[@]}"; do hosts+=("127.0.0.1:$(port "$n" 0)"); done
  (IFS=,; echo "mysql://root@${hosts[*]}/")
}

# The options every start of node N shares, --wsrep-recover included.
options() {
  local n=$1 d g1 g2 g3 user=()
  d=$(ndir "$n")
  g1=$(port 1 1) g2=$(port 2 1) g3=$(port 3 1)
  [ "$(id -u)" -eq 0 ] && user=(--user=mysql)
  local provider="gmcast.listen_addr=tcp://127.0.0.1:$(port "$n" 1);ist.recv_addr=127.0.0.1:$(port "$n" 2)"
  provider+=";base_host=127.0.0.1;base_port=$(port "$n" 1);gcache.size=32M"
  # A lost node is noticed in about 3 s instead of 6.
  provider+=";evs.keepalive_period=PT0.5S;evs.suspect_timeout=PT2S;evs.inactive_timeout=PT3S;evs.install_timeout=PT3S"
  provider+=";pc.wait_prim_timeout=PT10S"
  printf '%s\n' --no-defaults "${user[@]}" --datadir="$d/data" --tmpdir="$d/tmp" --socket="$d/mysqld.sock" \
    --port="$(port "$n" 0)" --bind-address=127.0.0.1 --pid-file="$d/mysqld.pid" \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
    --character-set-server=utf8mb4 --max-connections=300 --skip-name-resolve \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --wsrep-on=ON --wsrep-provider=/usr/lib/galera/libgalera_smm.so \
    --wsrep-cluster-name="ovintra-$(base)" --wsrep-node-name="node$n" \
    --wsrep-cluster-address="gcomm://127.0.0.1:$g1,127.0.0.1:$g2,127.0.0.1:$g3" \
    --wsrep-node-address="127.0.0.1:$(port "$n" 1)" --wsrep-node-incoming-address="127.0.0.1:$(port "$n" 0)" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(port "$n" 3)" \
    --wsrep-provider-options="$provider"
}

# Starts node N in the background with extra options; returns at once.
launch() {
  local n=$1 d
  d=$(ndir "$n")
  shift
  mapfile -t opts < <(options "$n")
  /usr/sbin/mariadbd "${opts[@]}" --log-error="$d/error.log" "$@" </dev/null >/dev/null 2>&1 &
  echo $! >"$d/mariadbd.pid"
}

# Waits until node N is Synced (and, with a second argument, the cluster has that many nodes).
wait_synced() {
  local n=$1 size=${2:-} state
  for _ in $(seq 1 900); do
    state=$(status "$n" wsrep_local_state_comment || true)
    if [ "$state" = "Synced" ] && { [ -z "$size" ] || [ "$(status "$n" wsrep_cluster_size)" = "$size" ]; }; then
      return 0
    fi
    alive "$n" || return 1
    sleep 0.1
  done
  return 1
}

prepare_node() {
  local n=$1 d
  d=$(ndir "$n")
  # Its own temporary folder: at start a server deletes the #sql* files of its tmpdir.
  mkdir -p "$d/data" "$d/tmp"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R mysql:mysql "$d"
    chmod 711 "$dir"
  fi
}

check_traversable() {
  [ "$(id -u)" -eq 0 ] || return 0
  local p=$dir
  while [ "$p" != "/" ]; do
    p=$(dirname "$p")
    su -s /bin/sh mysql -c "test -x '$p'" 2>/dev/null || fail "user mysql cannot enter $p (chmod o+x it, or put DIR elsewhere)"
  done
}

stop_node() {
  local n=$1 d pid
  d=$(ndir "$n")
  [ -f "$d/mariadbd.pid" ] || return 0
  pid=$(cat "$d/mariadbd.pid")
  if kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$d/mariadbd.pid"
}

case "$cmd" in
start)
  b=${3:-$(base)}
  for n in "${nodes[@]}"; do alive "$n" && fail "node $n is already running in $dir"; done
  echo "$b" >"$dir/baseport"
  # Asked of the kernel, not by connecting: a probe of a free port in the
  # ephemeral range can connect to itself and leave the port in TIME-WAIT.
  listening=$(ss -Htln 2>/dev/null | awk '{print $4}' | sed 's/.*://')
  for n in "${nodes[@]}"; do
    for k in 0 1 2 3; do
      p=$(port "$n" "$k")
      if grep -qx "$p" <<<"$listening"; then fail "port $p is taken; choose another BASEPORT"; fi
    done
  done
  command -v rsync >/dev/null || fail "rsync is missing (scripts/install-deps.sh installs it)"
  [ -f /usr/lib/galera/libgalera_smm.so ] || fail "galera-4 is missing (scripts/install-deps.sh installs it)"
  check_traversable
  for n in "${nodes[@]}"; do prepare_node "$n"; done
  d1=$(ndir 1)
  if [ ! -d "$d1/data/mysql" ]; then
    user=(--user=root)
    [ "$(id -u)" -eq 0 ] && user=(--user=mysql)
    mariadb-install-db --no-defaults "${user[@]}" --datadir="$d1/data" --tmpdir="$d1/tmp" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 ||
      { tail -n 20 "$dir/install.log" >&2; fail "mariadb-install-db failed"; }
  fi
  # Node 1 founds the cluster again from its own data, whichever node stopped last.
  [ -f "$d1/data/grastate.dat" ] && sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$d1/data/grastate.dat"
  launch 1 --wsrep-new-cluster
  wait_synced 1 || fail "node 1 did not start"
  # Clients reach the nodes over TCP as root from loopback, without a password (a private test cluster).
  admin 1 -e "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'; GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION" ||
    fail "cannot create the loopback user"
  # The joiners take node 1's data by rsync, one after the other (one donor).
  for n in 2 3; do
    launch "$n"
    wait_synced "$n" || fail "node $n did not join"
  done
  wait_synced 1 3 || fail "the cluster did not reach 3 nodes"
  cluster_url
  ;;
stop)
  for n in "${nodes[@]}"; do stop_node "$n" & done
  wait
  ;;
kill)
  n=${3:?node 1-3}
  d=$(ndir "$n")
  [ -f "$d/mariadbd.pid" ] || fail "node $n is not running"
  pid=$(cat "$d/mariadbd.pid")
  kill -KILL "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  rm -f "$d/mariadbd.pid"
  ;;
rejoin)
  n=${3:?node 1-3}
  d=$(ndir "$n")
  alive "$n" && fail "node $n is running"
  # The position the crashed node's data stands at, so it takes only what it missed (IST).
  mapfile -t opts < <(options "$n")
  rm -f "$d/recover.log"
  # The recovery run is done once it printed the position. It does not always
  # end by itself: with an indexed virtual column (employee.code_length) it went
  # on retrying to open that table, gaining gigabytes, so it is stopped here.
  /usr/sbin/mariadbd "${opts[@]}" --log-error="$d/recover.log" --wsrep-recover </dev/null >/dev/null 2>&1 &
  recovering=$!
  position=
  for _ in $(seq 1 1200); do
    position=$({ sed -n 's/.*Recovered position: *\([^ ]*\).*/\1/p' "$d/recover.log" 2>/dev/null || true; } | tail -n 1)
    [ -n "$position" ] && break
    kill -0 "$recovering" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$recovering" 2>/dev/null || true
  wait "$recovering" 2>/dev/null || true
  [ -n "$position" ] || fail "no recovered position for node $n; see $d/recover.log"
  launch "$n" --wsrep-start-position="$position"
  wait_synced "$n" || fail "node $n did not rejoin"
  ;;
isolate)
  n=${3:?node 1-3}
  case "${4:?on|off}" in
  on)
    admin "$n" -e "SET GLOBAL wsrep_provider_options='gmcast.isolate=1'"
    for _ in $(seq 1 200); do [ "$(status "$n" wsrep_ready)" = "OFF" ] && exit 0; sleep 0.1; done
    fail "node $n stayed Primary"
    ;;
  off)
    admin "$n" -e "SET GLOBAL wsrep_provider_options='gmcast.isolate=0'"
    wait_synced "$n" 3 || fail "node $n did not come back"
    ;;
  *) fail "isolate takes on or off" ;;
  esac
  ;;
wait)
  for n in "${nodes[@]}"; do
    alive "$n" || fail "node $n is not running"
    wait_synced "$n" 3 || fail "node $n is not Synced in a cluster of 3"
  done
  ;;
url)
  if [ -n "${3:-}" ]; then echo "mysql://root@127.0.0.1:$(port "$3" 0)/"; else cluster_url; fi
  ;;
*) echo "usage: $0 start|stop|kill|rejoin|isolate|url|wait DIR [BASEPORT|NODE]" >&2; exit 2 ;;
esac
