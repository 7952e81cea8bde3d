// The demo chain as a person meets it: every barcode of its catalogues scans as itself (its EAN-13
// check digit is right), the demo photos are named after barcodes of the catalogue, the counter,
// the kiosk, its carousel and the shelf labels show a product's one promotion alike, the demo
// invoices meet the order they were billed for, and the daily upkeep has a copied receipt to remove.
#include "support/DemoChain.h"
#include "batch/CuponsDuplicados.h"
#include "core/ProcessContext.h"
#include "core/startup/ServiceStoreChooser.h"
#include "counter/PriceLookup.h"
#include "grooming/GridStores.h"
#include "kiosk/KioskPriceLookup.h"
#include "kiosk/PromotionTiles.h"
#include "labels/IncluiProduto.h"
#include "labels/ShelfLabelList.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "receiving/NfeReader.h"
#include "receiving/ValidaItensNota.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/CoreDbTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// The check digit as the EAN-13 standard computes it, independent of the program's own.
bool demoCheckDigitRight(const QString& code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
    return code.at(12).digitValue() == (10 - sum % 10) % 10;
}

class DemoChain_ : public DemoChainSuite<CoreDbTest> {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (!IsSkipped() && !demoLoaded())
            GTEST_SKIP() << "the demo chain could not be loaded";
        numLoja = 1;
        lojaSelecionada = 1;
    }
};

TEST_F(DemoChain_, EveryBarcodeScansAsItself)
{
    const QStringList central = rowsProdutos("SELECT codigo, cod_alt FROM produtos ORDER BY codigo");
    ASSERT_GE(central.size(), 317);
    for (const QString& row : central)
        EXPECT_TRUE(demoCheckDigitRight(row.section('|', 1))) << qPrintable(row);
    EXPECT_EQ(rowsProdutos("SELECT cod_alt FROM produtos WHERE codigo IN (1001, 2052, 2059) ORDER BY codigo"),
              (QStringList{"7891000100103", "7892000000523", "7892000000592"}));

    TempProgramFolder folder;
    TempProgramFolder::loadDemoRows("produtos");
    LocalDb local("produtos");
    QSqlQuery q = local.query("SELECT PR_COD FROM PRCADAST WHERE length(PR_COD) = 13"); // the store products
    int rows = 0;
    for (; q.next(); ++rows)
        EXPECT_TRUE(demoCheckDigitRight(q.value(0).toString())) << qPrintable(q.value(0).toString());
    EXPECT_GT(rows, 0);

    const QFileInfoList photos =
        QDir(FAUNORA_TEST_SOURCE_DIR "/db/demo/files/FOTOS_PRODUTOS").entryInfoList(QDir::Files);
    ASSERT_FALSE(photos.isEmpty());
    for (const QFileInfo& photo : photos) {
        const QString barcode = photo.completeBaseName();
        if (barcode.size() != 13)
            continue; // the picture of a product without a photo
        EXPECT_EQ(rowsProdutos("SELECT codigo FROM produtos WHERE cod_alt = ?", {barcode}).size(), 1)
            << qPrintable(photo.fileName());
    }
}

TEST_F(DemoChain_, CounterKioskCarouselAndLabelsShowAProductsOnePromotion)
{
    const struct {
        const char* code;
        const char* barcode;
        const char* description;
        const char* tipo; // of the oldest promotion in force at store A
        const char* arg1;
    } products[] = {{"1014", "7891000101407", "RACAO PEIXES ORNAMENTAIS 50G", "PARTIR_P", "3"},
                    {"1015", "7891000101506", "CAMA PET REDONDA M", "DE_POR", "129,90"}};
    TempProgramFolder folder;
    ScriptedUi ui;
    QList<PromotionTile> carousel;
    for (int page = 0; page < 10; ++page)
        carousel << CarregaPromocoesTotem(page);
    for (const auto& p : products) {
        ASSERT_EQ(ConsultaPrecoProduto(p.barcode), PriceLookupOutcome::Found) << p.code;
        EXPECT_EQ(Parametro[4].toString(), p.tipo) << "counter, " << p.code;
        EXPECT_EQ(Parametro[5].toString(), p.arg1) << "counter, " << p.code;

        ASSERT_TRUE(ConsultaPrecoTotem(p.barcode, LookupSource::Kiosk)) << p.code;
        EXPECT_EQ(Parametro[4].toString(), p.tipo) << "kiosk, " << p.code;
        EXPECT_EQ(Parametro[5].toString(), p.arg1) << "kiosk, " << p.code;

        const QStringList row = shelfLabelRow({p.code, p.description, p.barcode, "10,00", "", "1", ""}, false);
        EXPECT_EQ(row[colTipo], p.tipo) << "label, " << p.code;
        EXPECT_EQ(row[colArg1], p.arg1) << "label, " << p.code;

        int shown = 0;
        for (const PromotionTile& tile : carousel)
            if (tile.codAlt == p.barcode) {
                ++shown;
                EXPECT_EQ(tile.tipo, p.tipo) << "carousel, " << p.code;
            }
        EXPECT_LE(shown, 1) << "one tile per product, " << p.code;
    }
}

// F1 at store A's counter chooses the store CENTRO: it opens the book that store A's grooming book
// (mode 5) opens, the one the README shows.
TEST_F(DemoChain_, TheCounterAndTheGroomingBookOfStoreAOpenOneBook)
{
    const std::optional<int> chosen = serviceBookOfStore(ServiceBook::Grooming, "CENTRO");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen, lojasDoCombo("A5").loja);
    EXPECT_EQ(*chosen, 6);
}

// Store A's order of three days ago is the one open order of the invoices' products: the check takes
// a product's oldest open line, so an older order of them would take the invoices' quantities.
TEST_F(DemoChain_, SupplierInvoicesMeetTheOrderTheyWereBilledFor)
{
    const struct {
        const char* file;
        QStringList ordered; // per item of the catalogue, as the check finds it
        int moreThanOrdered;
    } invoices[] = {{"35261212345678000190550010000070011401130013-nfe.xml", {"24", "24"}, 0},
                    {"35261212345678000190550010000070021401130029-nfe.xml", {"12"}, 1}};
    for (const auto& invoice : invoices) {
        SCOPED_TRACE(invoice.file);
        QFile file(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/files/nfe/") + invoice.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        NotaRotulos rotulos;
        const NfeLida lida = lerNfe(file.readAll(), rotulos, {});
        ASSERT_EQ(lida.resultado, NfeResultado::Lida) << qPrintable(lida.motivo);
        NotaGrid grade;
        grade.acrescenta(lida.linhas);
        EXPECT_EQ(ValidaItensNota(grade, 1, rotulos, true).pedido, invoice.moreThanOrdered);
        QStringList ordered;
        for (int row = 1; row <= grade.lastRow(); ++row) {
            if (grade.text(row, kCodLive) == kCelulaSemValor)
                continue; // an item the catalogue lacks has no order
            ordered << grade.text(row, kPedido);
            EXPECT_EQ(rowsProdutos("SELECT ChaveURL FROM TelaPedido WHERE id = ?", {grade.text(row, kIdPedido)}),
                      QStringList{"70017002700370047005"})
                << "item " << row;
        }
        EXPECT_EQ(ordered, invoice.ordered);
    }
}

TEST_F(DemoChain_, DailyUpkeepHasAReceiptSentTwiceToRemove)
{
    EXPECT_EQ(cuponsDuplicados(Agora().addDays(-10)), QStringList{"900001"});
}

} // namespace
