#pragma once
// What the benchmarks over the central database share: a schema of their own beside the test schema
// (FAUNORA_TEST_CNSTRING_PRODUTOS, which scripts/bench sets), filled once and reused by later runs.
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace faunora::bench {

// The test connection text pointed at another schema.
inline QString connectionTo(const QString& test, const QString& schema)
{
    QString text = test;
    text.replace(QRegularExpression(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("Database=") + schema);
    return text;
}

// Fills the schema (`build` gets the test connection text), points CnStringProdutos at it, sets the
// store and runs the benchmarks. Without a test database it says so and measures nothing. Benchmarks
// of screens run in a QApplication (App).
template <class App = QCoreApplication>
int runCentralBenchmarks(int argc, char** argv, const QString& schema, int store, const std::function<void(const QString& test)>& build)
{
    App app(argc, argv);
    const QString test = qEnvironmentVariable("FAUNORA_TEST_CNSTRING_PRODUTOS");
    if (test.isEmpty()) {
        std::fprintf(stderr, "FAUNORA_TEST_CNSTRING_PRODUTOS is not set: no central database to measure\n");
        return 0;
    }
    build(test);
    CnStringProdutos = connectionTo(test, schema);
    numLoja = short(store);
    lojaSelecionada = short(store);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CentralDb::closeAll();
    return 0;
}

} // namespace faunora::bench
