// The sales rate of the three whole months before the current one.
#include "PurchasingTest.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class OrderRateTest : public PurchasingTest {
protected:
    QStringList giros(const QString& loja, const QString& origem = QStringLiteral("MODELO"))
    {
        auto p = linhas(loja, origem);
        p->CalculaGiro();
        return coluna(*p, kGiro1Mes);
    }
};

TEST_F(OrderRateTest, StoreMeanOverTheMonthsItSoldInRoundedToEven)
{
    // Today is 2026-03-15: the window is December, January and February.
    produto(1, "A QUATRO E CINCO");
    giro(1, "2025-12-01", "LJ01", 4);
    giro(1, "2026-01-01", "LJ01", 0);
    giro(1, "2026-02-01", "LJ01", 5);
    giro(1, "2026-03-01", "LJ01", 90);  // the current month never counts
    giro(1, "2025-11-01", "LJ01", 90);  // nor the month before the window
    produto(2, "B TRES E QUATRO");
    giro(2, "2026-01-01", "LJ01", 3);
    giro(2, "2026-02-01", "LJ01", 4);
    giro(2, "2025-12-01", "LJ01", -6);
    giro(2, "2025-12-01", "LJ03", 40);
    produto(3, "C SEM VENDA");
    produto(4, "D LOJA DE NOME MAIOR");
    giro(4, "2026-02-01", "LJ01 ANEXO", 6);
    EXPECT_EQ(giros("LJ01"), (QStringList{"4", "4", "0", "6"}));
}

TEST_F(OrderRateTest, DecemberWindowIsSeptemberToNovember)
{
    setClockForTests(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    produto(1, "A");
    giro(1, "2026-08-01", "LJ01", 100);
    giro(1, "2026-09-01", "LJ01", 2);
    giro(1, "2026-11-01", "LJ01", 4);
    giro(1, "2026-12-01", "LJ01", 100);
    EXPECT_EQ(giros("LJ01"), QStringList{"3"});
}

TEST_F(OrderRateTest, CentreSumsTheNetworkOverThree)
{
    produto(1, "A SETE OITO NOVE");
    giro(1, "2025-12-01", "LJ01", 7);
    giro(1, "2026-01-01", "LJ03", 8);
    giro(1, "2026-02-01", "LJ12", 9);
    giro(1, "2026-02-01", "CD", 50);
    giro(1, "2026-02-01", "Gran Total", 24);
    produto(2, "B UM MES DE DEZ");
    giro(2, "2026-01-01", "LJ01", 10);
    giro(2, "2026-01-01", "VERDALIA", 6);
    EXPECT_EQ(giros("CD"), (QStringList{"8", "3"}));
    manager->choices.giroVerdalia = true;
    EXPECT_EQ(giros("CD"), (QStringList{"8", "5"}));
}

TEST_F(OrderRateTest, SubstitutesAddTheirOwnRoundedRate)
{
    produto(1, "A FICA");
    produto(2, "B SAI", "MODELO");
    produto(3, "C SAI DE OUTRO MODELO", "OUTRO");
    giro(1, "2026-01-01", "LJ01", 2);
    giro(2, "2026-01-01", "LJ01", 2);
    giro(2, "2026-02-01", "LJ01", 3);
    giro(3, "2026-02-01", "LJ01", 9);
    substituto(2, 1);
    substituto(3, 1);
    // A: 2 + 2,5 rounded to 2; B: 2,5 rounded to 2. The other model's product adds nothing.
    EXPECT_EQ(giros("LJ01"), (QStringList{"4", "2"}));
    // The centre: the partner always counts in a substitute's share (A: 2/3 -> 1, plus 15/3),
    // in a line's own rate only when ticked (B: 5/3 -> 2).
    giro(2, "2026-02-01", "VERDALIA", 10);
    EXPECT_EQ(giros("CD"), (QStringList{"6", "2"}));
}

} // namespace
