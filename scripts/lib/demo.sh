# Source this file from a script whose working folder is the checkout; then:
#   demo_build TARGET...  a release build of the targets in build-run
#   demo_start          a local MariaDB (under .local-db) with the demo chain loaded, stopped when the
#                       script ends, the program's settings pointed at it, and the demo local files
source "$(dirname "${BASH_SOURCE[0]}")/mariadb.sh"

DEMO_ROOT="$MARIADB_ROOT_DIR"
BUILD="$DEMO_ROOT/build-run"

demo_build() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/faunora-ccache}"
  cmake -S "$DEMO_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAUNORA_BUILD_TESTS=OFF \
    -DFAUNORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target "$@"
}

demo_start() {
  DBDIR="$DEMO_ROOT/.local-db"
  if ! mariadb_client "$DBDIR" -e "select 1" >/dev/null 2>&1; then
    mariadb_start "$DBDIR"
  fi
  trap 'mariadb_stop "$DBDIR"' EXIT
  mariadb_load_central "$DBDIR"
  mariadb_load_demo "$DBDIR"

  export FAUNORA_HOME="${FAUNORA_HOME:-$DEMO_ROOT/.run/home}"
  mkdir -p "$FAUNORA_HOME"
  # Demo files of the program folder (product photos, the kiosk's store pictures); files already
  # there are kept.
  cp -rn "$DEMO_ROOT/db/demo/files/." "$FAUNORA_HOME/"
  # The ERP's scheduled prices for the upload (mode "8"), dated from today: written anew on every run.
  mkdir -p "$FAUNORA_HOME/superdb"
  python3 "$DEMO_ROOT/scripts/lib/demo-precosnc.py" "$DEMO_ROOT/db/demo/erp/precosnc.txt" \
    "$FAUNORA_HOME/superdb/precosnc.dbf"
  export FAUNORA_CNSTRING_PRODUTOS="$(mariadb_cnstring "$DBDIR" faunoradb2)"
  export FAUNORA_CNSTRING_CLIENTES="$(mariadb_cnstring "$DBDIR" faunoradb4)"
  # The demo has no web host: keep the local connection texts.
  export FAUNORA_REMOTE_CONFIG_URL="${FAUNORA_REMOTE_CONFIG_URL-}"
  export FAUNORA_PRINT_DIR="${FAUNORA_PRINT_DIR:-$DEMO_ROOT/.run/prints}"
  mkdir -p "$FAUNORA_PRINT_DIR"
  # The demo machine has no printers of its own: offer the demo stores' label, grooming and receipt printers
  # (db/demo/printers.txt: the store letter second, for the printer chooser; "L<number>_<use>" for the labels).
  export FAUNORA_PRINTERS="${FAUNORA_PRINTERS:-$(paste -sd';' "$DEMO_ROOT/db/demo/printers.txt")}"

  # Demo rows of the local files (staff, ...): each db/demo/local/<FILE>.sql seeds <FILE>.db once, after
  # the file is made from its own script in db/local.
  local seed name target
  for seed in "$DEMO_ROOT"/db/demo/local/*.sql; do
    [ -e "$seed" ] || continue
    name="$(basename "$seed" .sql)"
    target="$FAUNORA_HOME/$name.db"
    if [ ! -e "$target" ]; then
      sqlite3 "$target" < "$DEMO_ROOT/db/local/$name.sql"
      sqlite3 "$target" < "$seed"
    fi
  done
}
