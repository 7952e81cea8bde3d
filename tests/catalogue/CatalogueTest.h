#pragma once
// Shared rig of the catalogue tests: a clean catalogue on the central test database, products made in
// one line each, and controls of a screen found by name.
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include <ostream>

// Texts read in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace faunora::test {

inline QStringList catalogueTables()
{
    return {"faunoradb2.produtos", "faunoradb2.categoriasOpa", "faunoradb2.classificadoresFidelidade",
            "faunoradb2.Precos", "faunoradb2.PrecosLog", "faunoradb2.promocoes", "faunoradb2.tabelaFidelidade"};
}

class CatalogueTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables(catalogueTables() + extraTables());
        numLoja = 99;
        Parametro.clear();
        // 2024-03-13 is a Wednesday: the automatic price day is Tuesday 2024-03-19.
        setClockForTests(QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    virtual QStringList extraTables() const { return {}; }

    // A product with the usual columns; `extra` adds "col = value" pairs through an UPDATE.
    static void produto(int codigo, const QString& codAlt, const QString& descr,
                        const QList<QPair<QString, QVariant>>& extra = {})
    {
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, unidade, dataCadastro, cadastroLiberado)"
                     " VALUES (?, ?, ?, 10, 'UN', '2020-05-01', 1)",
                     {codigo, codAlt, descr});
        for (const auto& [coluna, valor] : extra)
            execProdutos("UPDATE produtos SET " + coluna + " = ? WHERE codigo = ?", {valor, codigo});
    }
    static QVariant valor(const QString& sql, const QVariantList& params = {})
    {
        CentralDb db(testCnStringProdutos());
        return db.scalar(sql, params);
    }
    // The rows of a statement, each as its values joined by "|".
    static QStringList linhas(const QString& sql) { return rowsProdutos(sql); }
    static int contagem(const QString& tabela) { return valor("SELECT COUNT(*) FROM " + tabela).toInt(); }
};

} // namespace faunora::test
