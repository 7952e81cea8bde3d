#pragma once
// What the benchmarks over the central database share: a schema of their own beside the test schema
// (FAUNORA_TEST_CNSTRING_PRODUTOS or _CLIENTES, which scripts/bench sets), filled once and reused by
// later runs.
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"

#include "BenchMain.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <initializer_list>

namespace faunora::bench {

// The test connection text pointed at another schema.
inline QString connectionTo(const QString& test, const QString& schema)
{
    QString text = test;
    text.replace(QRegularExpression(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("Database=") + schema);
    return text;
}

// Makes `schema` beside the test schema that `test` connects to, with `tables` shaped as the test
// schema's; a table already there keeps its rows, which later runs reuse.
template <class Names>
void createBenchTables(const QString& test, const QString& schema, const Names& tables)
{
    CentralDb admin(test);
    admin.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + schema);
    for (const auto& table : tables)
        admin.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 LIKE %2").arg(schema, QString(table)));
}
inline void createBenchTables(const QString& test, const QString& schema, std::initializer_list<const char*> tables)
{
    createBenchTables<std::initializer_list<const char*>>(test, schema, tables);
}

// Reads the test connections named by `settings`, lets `prepare` fill the schemas and point the
// program's connections at them (it gets the texts in the order of `settings`), and runs the
// benchmarks. Without a test database it says so and measures nothing. Benchmarks of screens run in
// a QApplication (App).
template <class App = QCoreApplication>
int runOverTestDatabases(int argc, char** argv, std::initializer_list<const char*> settings,
                         const std::function<void(const QStringList& tests)>& prepare)
{
    App app(argc, argv);
    QStringList tests;
    for (const char* setting : settings) {
        tests << qEnvironmentVariable(setting);
        if (tests.last().isEmpty()) {
            std::fprintf(stderr, "%s is not set: no central database to measure\n", setting);
            return 0;
        }
    }
    prepare(tests);
    runRegisteredBenchmarks(argc, argv);
    CentralDb::closeAll();
    return 0;
}

// The common case: one schema beside the products' test schema. Fills it (`build` gets the test
// connection text), points CnStringProdutos at it and sets the store.
template <class App = QCoreApplication>
int runCentralBenchmarks(int argc, char** argv, const QString& schema, int store, const std::function<void(const QString& test)>& build)
{
    return runOverTestDatabases<App>(argc, argv, {"FAUNORA_TEST_CNSTRING_PRODUTOS"}, [&](const QStringList& tests) {
        build(tests[0]);
        CnStringProdutos = connectionTo(tests[0], schema);
        numLoja = short(store);
        lojaSelecionada = short(store);
    });
}

} // namespace faunora::bench
