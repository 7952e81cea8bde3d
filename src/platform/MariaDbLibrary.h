#pragma once
// The MariaDB client library that Qt's QMARIADB driver itself runs on, reached directly for what the
// driver does not offer: statements kept prepared on a connection and run without the reset the driver
// sends before every execute (see KeptStatements). The driver has loaded the library by the time a
// connection exists, so opening it here costs nothing; only its header is needed at build time.
#include <mysql.h>

namespace faunora {

struct MariaDbLibrary {
    decltype(&::mysql_get_socket) get_socket = nullptr;
    decltype(&::mysql_stmt_init) stmt_init = nullptr;
    decltype(&::mysql_stmt_prepare) stmt_prepare = nullptr;
    decltype(&::mysql_stmt_attr_set) stmt_attr_set = nullptr;
    decltype(&::mysql_stmt_param_count) stmt_param_count = nullptr;
    decltype(&::mysql_stmt_bind_param) stmt_bind_param = nullptr;
    decltype(&::mysql_stmt_execute) stmt_execute = nullptr;
    decltype(&::mysql_stmt_result_metadata) stmt_result_metadata = nullptr;
    decltype(&::mysql_stmt_bind_result) stmt_bind_result = nullptr;
    decltype(&::mysql_stmt_store_result) stmt_store_result = nullptr;
    decltype(&::mysql_stmt_fetch) stmt_fetch = nullptr;
    decltype(&::mysql_stmt_fetch_column) stmt_fetch_column = nullptr;
    decltype(&::mysql_stmt_free_result) stmt_free_result = nullptr;
    decltype(&::mysql_stmt_more_results) stmt_more_results = nullptr;
    decltype(&::mysql_stmt_next_result) stmt_next_result = nullptr;
    decltype(&::mysql_stmt_affected_rows) stmt_affected_rows = nullptr;
    decltype(&::mysql_stmt_insert_id) stmt_insert_id = nullptr;
    decltype(&::mysql_stmt_errno) stmt_errno = nullptr;
    decltype(&::mysql_stmt_error) stmt_error = nullptr;
    decltype(&::mysql_stmt_close) stmt_close = nullptr;
    decltype(&::mysql_num_fields) num_fields = nullptr;
    decltype(&::mysql_fetch_fields) fetch_fields = nullptr;
    decltype(&::mysql_free_result) free_result = nullptr;
};

// The library's functions, loaded at the first call; null when the library cannot be loaded (the
// reason goes to standard error), and then the driver's own statements serve.
const MariaDbLibrary* mariaDbLibrary();

} // namespace faunora
