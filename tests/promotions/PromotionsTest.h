#pragma once
// Shared rig of the promotion tests: an empty `promocoes` and catalogue on the central test
// database, the test clock on a Wednesday, and controls of a screen found by name.
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/PromotionRows.h"

#include <QWidget>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace faunora {
void registerScreens_promotions();
}

namespace faunora::test {

// 2026-03-18 is a Wednesday.
inline const QDate kToday(2026, 3, 18);

class PromotionsTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.promocoes", "faunoradb2.produtos"});
        registerScreens_promotions();
        numLoja = 99;
        nomeLive = QStringLiteral("MATRIZ");
        Parametro.clear();
        setClockForTests(QDateTime(kToday, QTime(10, 0)));
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    static void produto(int codigo, const QString& descr, double preco = 10)
    {
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, unidade) VALUES (?, ?, ?, ?, 'UN')",
                     {codigo, QStringLiteral("789%1").arg(codigo), descr, preco});
    }
    // A promotion; dates as days from today. Returns its id.
    static int promocao(int codigo, const QString& descr, const QString& tipo, int inicio, int fim,
                        const QString& loja = QStringLiteral("01,"), const QVariant& cartaz = 0, int exibe = 1)
    {
        return insertPromotion({.codigo = codigo, .descr = descr, .tipo = tipo, .arg1 = "2", .arg2 = "3",
                                .inicio = kToday.addDays(inicio), .fim = kToday.addDays(fim), .exibe = exibe,
                                .loja = loja, .cartaz = cartaz});
    }
    static QVariant valor(const QString& sql, const QVariantList& params = {})
    {
        CentralDb db(testCnStringProdutos());
        return db.scalar(sql, params);
    }
    // The rows of a statement, each as its values joined by "|".
    static QStringList linhas(const QString& sql) { return rowsProdutos(sql); }
};

} // namespace faunora::test
