/*
 * Fills one table of client library functions and hands the same table to every caller. load()
 * opens the shared library and looks the functions up by name; mariaDbLibrary() keeps the outcome,
 * good or bad, for the rest of the process. An exception on the way discards the partly filled
 * table, so callers need only test the pointer for null.
 */
#include "platform/MariaDbLibrary.h"

#include "platform/SharedLibrary.h"

#include <cstdio>
#include <optional>

namespace faunora {

namespace {

std::optional<MariaDbLibrary> load()
{
    try {
        const SharedLibrary library("libmariadb.so.3");
        MariaDbLibrary m;
        // A field's type comes from mysql.h, so two functions of the same signature, such as
        // execute and fetch, could be swapped here without a compile error: name and field must be
        // kept in step by hand.
        library.resolve("mysql_get_socket", m.get_socket);
        library.resolve("mysql_stmt_init", m.stmt_init);
        library.resolve("mysql_stmt_prepare", m.stmt_prepare);
        library.resolve("mysql_stmt_attr_set", m.stmt_attr_set);
        library.resolve("mysql_stmt_param_count", m.stmt_param_count);
        library.resolve("mysql_stmt_bind_param", m.stmt_bind_param);
        library.resolve("mysql_stmt_execute", m.stmt_execute);
        library.resolve("mysql_stmt_result_metadata", m.stmt_result_metadata);
        library.resolve("mysql_stmt_bind_result", m.stmt_bind_result);
        library.resolve("mysql_stmt_store_result", m.stmt_store_result);
        library.resolve("mysql_stmt_fetch", m.stmt_fetch);
        library.resolve("mysql_stmt_fetch_column", m.stmt_fetch_column);
        library.resolve("mysql_stmt_free_result", m.stmt_free_result);
        library.resolve("mysql_stmt_more_results", m.stmt_more_results);
        library.resolve("mysql_stmt_next_result", m.stmt_next_result);
        library.resolve("mysql_stmt_affected_rows", m.stmt_affected_rows);
        library.resolve("mysql_stmt_insert_id", m.stmt_insert_id);
        library.resolve("mysql_stmt_errno", m.stmt_errno);
        library.resolve("mysql_stmt_error", m.stmt_error);
        library.resolve("mysql_stmt_close", m.stmt_close);
        library.resolve("mysql_num_fields", m.num_fields);
        library.resolve("mysql_fetch_fields", m.fetch_fields);
        library.resolve("mysql_free_result", m.free_result);
        return m;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return std::nullopt;
    }
}

} // namespace

const MariaDbLibrary* mariaDbLibrary()
{
    // The static is initialised once, and threads that arrive meanwhile wait for it. A failed load
    // is kept too: later calls return null without trying again.
    static const std::optional<MariaDbLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace faunora
