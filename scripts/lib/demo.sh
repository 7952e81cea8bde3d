# Source this file from a script whose working folder is the checkout; then:
#   demo_build TARGET...  a release build of the targets in build-run
#   demo_start          a local MariaDB (under .local-db) with the demo chain loaded and the demo's
#                       geocoding and postal-code services, all stopped when the script ends, the program's settings
#                       pointed at them, and the demo program folder
#   demo_home DIR       the demo program folder in DIR (scripts/lib/demo-home DIR from outside)
#   demo_printers       the demo printers as a FAUNORA_PRINTERS list
source "$(dirname "${BASH_SOURCE[0]}")/mariadb.sh"

DEMO_ROOT="$MARIADB_ROOT_DIR"
BUILD="$DEMO_ROOT/build-run"

demo_build() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/faunora-ccache}"
  cmake -S "$DEMO_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAUNORA_BUILD_TESTS=OFF \
    -DFAUNORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$BUILD" -j "${FAUNORA_JOBS:-$(nproc)}" --target "$@"
}

demo_start() {
  DBDIR="$DEMO_ROOT/.local-db"
  if ! mariadb_client "$DBDIR" -e "select 1" >/dev/null 2>&1; then
    mariadb_start "$DBDIR"
  fi
  trap demo_stop EXIT
  # KEEP_DEMO_DB=1 keeps the demo database as the last run left it (orders imported at the head
  # office, then listed at a store in the next run).
  if [ "${KEEP_DEMO_DB:-}" != 1 ] || ! mariadb_client "$DBDIR" -e "USE faunoradb4" >/dev/null 2>&1; then
    mariadb_load_central "$DBDIR"
    mariadb_load_demo "$DBDIR"
  fi

  export FAUNORA_HOME="${FAUNORA_HOME:-$DEMO_ROOT/.run/home}"
  demo_home "$FAUNORA_HOME"
  export FAUNORA_CNSTRING_PRODUTOS="$(mariadb_cnstring "$DBDIR" faunoradb2)"
  export FAUNORA_CNSTRING_CLIENTES="$(mariadb_cnstring "$DBDIR" faunoradb4)"
  # The demo has no web host: keep the local connection texts.
  export FAUNORA_REMOTE_CONFIG_URL="${FAUNORA_REMOTE_CONFIG_URL-}"
  export FAUNORA_PRINT_DIR="${FAUNORA_PRINT_DIR:-$DEMO_ROOT/.run/prints}"
  mkdir -p "$FAUNORA_PRINT_DIR"
  export FAUNORA_PRINTERS="${FAUNORA_PRINTERS:-$(demo_printers)}"
  # The buyers who get the invoice check's notices (the demo gateway refuses every message).
  export FAUNORA_NFE_BUYER_PHONE_1="${FAUNORA_NFE_BUYER_PHONE_1-11990000001}"
  export FAUNORA_NFE_BUYER_PHONE_2="${FAUNORA_NFE_BUYER_PHONE_2-11990000002}"
  # The six management recipients of the goal ranking (the demo has no mail server: logged as not sent).
  export FAUNORA_REPORTS_MANAGEMENT_MAIL="${FAUNORA_REPORTS_MANAGEMENT_MAIL-reserva.faunora@correio.example;diretoria@faunora.local;gerente.a@correio.example;gerente.b@correio.example;gerente.c@correio.example;gerente.d@correio.example}"
  # The online sale's constants (the demo's store 17) and a geocoding service that knows the demo
  # orders' addresses.
  export FAUNORA_CNPJ_ECOMMERCE="${FAUNORA_CNPJ_ECOMMERCE:-11222333000951}"
  export FAUNORA_NUMERO_LOJA_ECOMMERCE="${FAUNORA_NUMERO_LOJA_ECOMMERCE:-000000017}"
  # The demo computer is till 1 of its store: the scheduler's till upload (slot "2") copies it unasked.
  export FAUNORA_NUMERO_PDV="${FAUNORA_NUMERO_PDV-1}"
  # Unattended runs (modes 4, C, ...) keep their log in the demo folder too.
  export FAUNORA_RUN_LOG="${FAUNORA_RUN_LOG:-$DEMO_ROOT/.run/run.log}"
  # The IBGE codes of the four store towns for the customer upkeep (sub-task 4): codes of the demo's own.
  export FAUNORA_IBGE_POMARINA="${FAUNORA_IBGE_POMARINA-3599101}"
  export FAUNORA_IBGE_CERRADO="${FAUNORA_IBGE_CERRADO-3599202}"
  export FAUNORA_IBGE_CAMPESTRE="${FAUNORA_IBGE_CAMPESTRE-3599303}"
  export FAUNORA_IBGE_RIBEIRINHA="${FAUNORA_IBGE_RIBEIRINHA-3599404}"
  demo_shop_phones
  demo_geocoder
}

# The store phones that the shop's demo notification mails name (db/demo/80_batch.sql): the eleven
# stores 3201-0001 to 3201-0011 and the shop's mobile 99201-0000, unless set already.
demo_shop_phones() {
  local n var
  for n in 1 2 3 4 5 6 7 8 9 10 11 12; do
    var="FAUNORA_ECOMMERCE_TELEFONE_$n"
    if [ -z "${!var:-}" ]; then
      if [ "$n" -eq 12 ]; then export "$var=99201-0000"; else export "$var=3201-$(printf '%04d' "$n")"; fi
    fi
  done
}

# The demo's services on free ports of 127.0.0.1: geocoding for the online orders' routing, postal
# codes for the kiosk's sign-up.
demo_geocoder() {
  demo_service demo-geocoder.py shop/geocodificacao.txt
  GEOCODER_PID=$SERVICE_PID
  export FAUNORA_GEOCODING_URL="$SERVICE_URL"
  demo_service demo-cep.py kiosk/ceps.txt
  CEP_PID=$SERVICE_PID
  export FAUNORA_CEP_URL="${FAUNORA_CEP_URL:-$SERVICE_URL}"
}

# Starts scripts/lib/SCRIPT over db/demo/TABLE; sets SERVICE_PID and SERVICE_URL.
demo_service() {
  local port_file="$DBDIR/$(basename "$1" .py).port" i
  rm -f "$port_file"
  python3 "$DEMO_ROOT/scripts/lib/$1" "$DEMO_ROOT/db/demo/$2" "$port_file" >/dev/null &
  SERVICE_PID=$!
  for i in $(seq 1 50); do
    [ -s "$port_file" ] && break
    sleep 0.1
  done
  SERVICE_URL="http://127.0.0.1:$(cat "$port_file")"
}

demo_stop() {
  [ -n "${GEOCODER_PID:-}" ] && kill "$GEOCODER_PID" 2>/dev/null
  [ -n "${CEP_PID:-}" ] && kill "$CEP_PID" 2>/dev/null
  mariadb_stop "$DBDIR"
}

# The demo program folder DIR as the program finds it in a store: the demo files (product photos, the
# kiosk's store pictures; files already there are kept), the ERP's scheduled prices for the upload
# (mode "8", dated from today: written anew every time), the ERP's and a till's FoxPro tables and the
# local files with their demo rows.
demo_home() {
  local home="$1" seed name target
  mkdir -p "$home/superdb"
  cp -rn "$DEMO_ROOT/db/demo/files/." "$home/"
  python3 "$DEMO_ROOT/scripts/lib/demo-precosnc.py" "$DEMO_ROOT/db/demo/erp/precosnc.txt" \
    "$home/superdb/precosnc.dbf"
  # The ERP's product and operator tables (mode "4", sub-task 0) and a till's product and customer
  # tables (mode "B", sub-task 2), written anew every time.
  python3 "$DEMO_ROOT/scripts/lib/demo-foxpro-tables.py" "$DEMO_ROOT/db/demo" "$home"
  # The shop platform's order workbook for "Importar" (mode "D" at the head office), dated from today.
  mkdir -p "$home/PEDIDOS_ECOMMERCE"
  python3 "$DEMO_ROOT/scripts/lib/demo-shop-workbook.py" "$DEMO_ROOT/db/demo/shop/pedidos.txt" \
    "$DEMO_ROOT/db/demo/shop/itens.txt" "$home/PEDIDOS_ECOMMERCE/PlanilhaPedidosEcommerce.xlsx"
  demo_partner_file "$home/GESTAO.FDB"
  # Each db/demo/local/<FILE>.sql seeds <FILE>.db once, after the file is made from its own script
  # in db/local.
  for seed in "$DEMO_ROOT"/db/demo/local/*.sql; do
    [ -e "$seed" ] || continue
    name="$(basename "$seed" .sql)"
    target="$home/$name.db"
    if [ ! -e "$target" ]; then
      sqlite3 "$target" < "$DEMO_ROOT/db/local/$name.sql"
      sqlite3 "$target" < "$seed"
    fi
  done
}

# The partner store's Firebird file FILE, made anew (its rows are dated from today) as the tests make
# theirs: the engine's own isql, embedded (no server), with a lock folder of its own.
demo_partner_file() {
  local file="$1" lock
  lock="$(mktemp -d)"
  rm -f "$file"
  { echo "CREATE DATABASE '$file' USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET WIN1252;"
    cat "$DEMO_ROOT/db/demo/partner/tables.sql" "$DEMO_ROOT/db/demo/partner/rows.sql"
    echo "COMMIT;"
  } | FIREBIRD_LOCK="$lock" FIREBIRD_TMP="$lock" isql-fb -q -b -ch UTF8 >/dev/null
  local status=$?
  rm -rf "$lock"
  return $status
}

# The demo machine has no printers of its own: the demo stores' label, grooming and receipt printers
# (db/demo/printers.txt: the store letter second, for the printer chooser; "L<number>_<use>" for the
# labels), as one FAUNORA_PRINTERS list.
demo_printers() {
  paste -sd';' "$DEMO_ROOT/db/demo/printers.txt"
}
