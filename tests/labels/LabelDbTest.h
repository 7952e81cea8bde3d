/*
 * Gives label tests a known starting point in the database and in the program's globals. SetUp
 * lets the base fixture go first, then empties the tables, sets the store and the hand-over slots
 * and pins the clock; TearDown releases the clock before the base cleans up. Tests add their rows
 * through the static helpers.
 */
#pragma once
// Fixture of the label tests over the central database: the catalogue, promotion, scheduled-price,
// wholesale and loyalty tables emptied, store 5 on Wednesday 13/03/2024, products in one line each.
#include "LabelTestSupport.h"
#include "platform/Clock.h"
#include "support/CoreDbTest.h"
#include "support/PromotionRows.h"
#include "support/ScriptedUi.h"

namespace faunora::test {

class LabelDbTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so without this check the
        // truncation would still run.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.promocoes", "faunoradb2.precosnc",
                        "faunoradb2.tabelaAtacado", "faunoradb2.tabelaFidelidade"});
        numLoja = lojaSelecionada = 5;
        Parametro.clear();
        setClockForTests(QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    static void produto(int codigo, const QString& barra, const QString& descr, double preco,
                        const QString& modelo = QString(), const QString& classe = QString(), int inativo = 0,
                        const QString& unidade = QStringLiteral("UN"))
    {
        // The weight is fixed at 1.5. A null modelo or classe is stored as an empty string instead
        // of a null.
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, config3, CONFIG4, peso, inativo, unidade)"
                     " VALUES (?, ?, ?, ?, ?, ?, 1.5, ?, ?)",
                     {codigo, barra, descr, preco, modelo.isNull() ? QStringLiteral("") : modelo,
                      classe.isNull() ? QStringLiteral("") : classe, inativo, unidade});
    }
    // lojas lists two-digit store numbers, each ended by a comma; the default includes store 5 as
    // "05,".
    static void promocao(int codigo, const QString& tipo, const QDate& inicio, const QDate& fim,
                         const QString& lojas = QStringLiteral("01,05,"), const QVariant& arg1 = QStringLiteral("3"))
    {
        insertPromotion({.codigo = QString::number(codigo), .tipo = tipo, .arg1 = arg1, .arg2 = "8,90",
                         .inicio = inicio, .fim = fim, .loja = lojas});
    }

    ScriptedUi ui;
};

} // namespace faunora::test
