// The grooming price table over the central prices: active rows by pet type, breed and service, the
// breed search, and the prices as the stores read them.
#include "core/ProcessContext.h"
#include "packages/GroomingPrices.h"
#include "packages/TABELA_TOSA.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

// Each test starts from the same small price list, seeded in SetUp and read back through
// precosDeTosa or the TABELA_TOSA screen. GoogleTest builds a new fixture for each test, so the
// messages recorded in ui don't carry over from one test to the next.
class PriceTable_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the seeding below would still run.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.pet_racas", "faunoradb4.tabelaPreco", "faunoradb4.servicosDisponiveis"});
        execClientes("INSERT INTO pet_racas (idraca, raca, tipo) VALUES (1, 'POODLE', 'CACHORRO'), "
                     "(2, 'PERSA', 'GATO'), (3, 'SHIH TZU', 'CACHORRO'), (4, 'LHASA APSO', 'CACHORRO'), "
                     "(5, '100% SRD', 'CACHORRO')");
        execClientes("INSERT INTO servicosDisponiveis (idServico, servico) VALUES (1, 'BANHO'), (2, 'BANHO + TOSA'), "
                     "(3, 'A HIGIENICA')");
        // Six prices, five of them active: SHIH TZU is switched off, POODLE's BANHO + TOSA has no
        // promotional price, and breed 5, "100% SRD", has no price at all.
        execClientes("INSERT INTO tabelaPreco (idraca, idservico, PRECO, preco_promo, ativo) VALUES "
                     "(1, 1, 45, 40.5, 1), (1, 2, 80, NULL, 1), (1, 3, 30, 25, 1), (2, 1, 60, 55, 1), "
                     "(3, 1, 50, 45, 0), (4, 1, 52, 47, 1)");
    }
    static QStringList lines(const QList<PrecoDeTosa>& prices)
    {
        QStringList all;
        // A NULL promotional price comes out as an empty last field, as in "80,00|".
        for (const PrecoDeTosa& p : prices)
            all << QStringList{p.tipo, p.raca, p.servico, textoDoPreco(p.preco), textoDoPreco(p.precoPromo)}.join('|');
        return all;
    }
    ScriptedUi ui;
};

TEST_F(PriceTable_, ListsActiveRowsByTypeBreedAndService)
{
    // The order comes from the names, not the ids: LHASA APSO (4) precedes POODLE (1), and A
    // HIGIENICA (3) precedes BANHO (1).
    EXPECT_EQ(lines(precosDeTosa()), (QStringList{
                                         "CACHORRO|LHASA APSO|BANHO|52,00|47,00",
                                         "CACHORRO|POODLE|A HIGIENICA|30,00|25,00",
                                         "CACHORRO|POODLE|BANHO|45,00|40,50",
                                         "CACHORRO|POODLE|BANHO + TOSA|80,00|",
                                         "GATO|PERSA|BANHO|60,00|55,00",
                                     }));
}

TEST_F(PriceTable_, SearchFindsPartOfTheNameAndTakesTypedTextLiterally)
{
    EXPECT_EQ(lines(precosDeTosa("odl")).size(), 3);      // the middle of POODLE, any case
    EXPECT_EQ(lines(precosDeTosa("hih")).size(), 0);      // SHIH TZU is not active
    // As a wildcard it would return all five active rows; the one breed with "%" in its name has
    // no price row, so a literal match gives none.
    EXPECT_EQ(lines(precosDeTosa("%")).size(), 0);        // "%" is a character, not "anything"
    EXPECT_EQ(lines(precosDeTosa("O'B")).size(), 0);      // a quote changes nothing
    EXPECT_EQ(lines(precosDeTosa("")).size(), 5);
}

TEST_F(PriceTable_, TheScreenSearchesOnEnterAndSaysWhenNothingIsFound)
{
    TABELA_TOSA screen;
    auto* grid = screen.findChild<QTableView*>("Flex1");
    ASSERT_NE(grid, nullptr);
    // This pointer is kept for the whole test, so each search has to refill the same model rather
    // than give the grid a new one.
    QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "SEG-QUA");
    EXPECT_EQ(screen.windowTitle(), "TABELA TOSA");

    auto* box = screen.findChild<QLineEdit*>("Text1");
    box->setFocus();
    box->setText("pers");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers synchronously and takes no ownership, so the result can be checked at
    // once and the same stack event sent again.
    QCoreApplication::sendEvent(box, &enter);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 1).data().toString(), "PERSA");
    EXPECT_EQ(box->selectedText(), "pers");

    box->setText("zzz");
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(ui.lastPrompt(), "Não Encontrado");
    EXPECT_EQ(ui.msgBoxes().last().title, "Busca Raça");

    box->clear();
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_EQ(model->rowCount(), 5);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A widget that was never shown is already not visible, so without this the last check would
    // pass even if Esc did nothing.
    screen.show();
    QCoreApplication::sendEvent(box, &esc);
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
