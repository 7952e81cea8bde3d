# Throw-away MariaDB servers for tests and for the local demo: a data folder, a unix socket, no port.
# Source this file; then: mariadb_start DIR, mariadb_load_central DIR, mariadb_stop DIR.

MARIADB_ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

mariadb_socket() { echo "$1/mysqld.sock"; }

mariadb_client() {
  local dir="$1"; shift
  mariadb --no-defaults --protocol=socket --socket="$(mariadb_socket "$dir")" -uroot "$@"
}

mariadb_start() {
  local dir="$1"
  # The server's temporary tables go in its own folder: servers of other runs on the machine may
  # give theirs the same names in a shared /tmp and remove each other's files.
  mkdir -p "$dir/tmp"
  local user_opt=()
  if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$dir/data" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 || {
        cat "$dir/install.log"; return 1; }
  fi
  mariadbd --no-defaults "${user_opt[@]}" --datadir="$dir/data" --socket="$(mariadb_socket "$dir")" \
    --skip-networking --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log" --tmpdir="$dir/tmp" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --sql-mode=STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION --lc-time-names=en_US \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 --skip-log-bin \
    --max-connections=500 >/dev/null 2>&1 &
  local i
  for i in $(seq 1 60); do
    if mariadb_client "$dir" -e "select 1" >/dev/null 2>&1; then return 0; fi
    sleep 0.5
  done
  echo "MariaDB did not start; its log:" >&2
  cat "$dir/error.log" >&2
  return 1
}

mariadb_load_central() {
  local dir="$1" f
  for f in "$MARIADB_ROOT_DIR"/db/central/*.sql; do
    mariadb_client "$dir" < "$f" || { echo "failed to load $f" >&2; return 1; }
  done
}

mariadb_load_demo() {
  local dir="$1" f
  for f in "$MARIADB_ROOT_DIR"/db/demo/*.sql; do
    [ -e "$f" ] || continue
    mariadb_client "$dir" < "$f" || { echo "failed to load $f" >&2; return 1; }
  done
}

mariadb_stop() {
  local dir="$1"
  if [ -f "$dir/mysqld.pid" ]; then
    local pid; pid="$(cat "$dir/mysqld.pid")"
    kill "$pid" 2>/dev/null || true
    local i
    for i in $(seq 1 60); do
      kill -0 "$pid" 2>/dev/null || return 0
      sleep 0.5
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
}

# Connection texts for the two schemas on this server, in the program's own form.
mariadb_cnstring() {
  local dir="$1" schema="$2"
  echo "Driver={MySQL ODBC 5.2a Driver};Server=localhost;Socket=$(mariadb_socket "$dir");Database=$schema;User=root;Password=;Option=3;"
}
