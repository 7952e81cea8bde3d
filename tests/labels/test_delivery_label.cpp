// The delivery label of an online-shop order: the order read by its code, the volume count asked, one
// page per volume and the printer search before each page.
#include "LabelTestSupport.h"
#include "labels/ecommerceGondolas.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class DeliveryLabelTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it is checked again here
        // before any statement reaches the database.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.eCommercePedido"});
        // PED7 has mixed-case texts and a lower-case state to show what the label upper-cases;
        // PED8 has NULL columns and an upper-case street to show what it leaves alone.
        execClientes("INSERT INTO eCommercePedido (codigo, Nome, endereco, numeroEndereco, bairro, cidade, estado,"
                     " cep) VALUES"
                     " ('PED7', 'Ana Souza', 'Avenida Brasil', '100', 'Boa Viagem', 'Recife', 'pe', '51020-000'),"
                     " ('PED8', 'Bruno', 'AVENIDA BRASIL', '10', NULL, 'Olinda', 'PE', NULL)");
        setInstalledPrintersForTests(QStringList{"L5_TOSA", "L5_GONDOLAS"});
        Parametro.clear();
        // Slot 1 carries the order's code and slot 20 the printer's name; the tests below change
        // one of them and keep the other.
        setSlots({{1, "PED7"}, {20, "L5_GONDOLAS"}});
    }

    // Runs the label as its timer does; returns the window for reading its texts.
    std::unique_ptr<ecommerceGondolas> run(const QString& answer)
    {
        // Queued first because the volume count is asked while Timer1_Timer runs; calling that
        // method directly needs neither a shown window nor an event loop.
        ui.answerInputBox(answer);
        auto label = std::make_unique<ecommerceGondolas>();
        label->Timer1_Timer();
        return label;
    }
    QString text(const std::unique_ptr<ecommerceGondolas>& label, const char* element)
    {
        return label->canvas().text(element);
    }

    PrintedLabels printed;
    ScriptedUi ui;
};

} // namespace

TEST_F(DeliveryLabelTest, OnePagePerVolumeWithTheOrdersAddress)
{
    auto label = run("3");
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite a quantidade de Volumes/Sacolas");
    EXPECT_EQ(ui.inputBoxes()[0].title, "Etiquetas");
    EXPECT_EQ(ui.inputBoxes()[0].defaultText, "1");
    EXPECT_EQ(text(label, "lbl_Codigo"), "PED7");
    EXPECT_EQ(text(label, "LBL_NOME"), "ANA SOUZA");
    // The street keeps its stored case, unlike the name, district and city; only the word Avenida
    // is shortened.
    EXPECT_EQ(text(label, "LBL_ENDERECO"), "Av Brasil, 100");
    EXPECT_EQ(text(label, "LBL_BAIRRO"), "BOA VIAGEM");
    EXPECT_EQ(text(label, "LBL_CIDADE"), "RECIFE-PE");
    EXPECT_EQ(text(label, "LBL_CEP"), "51020-000");
    EXPECT_EQ(text(label, "lbl_NF"), "999999");
    // The canvas is reused from page to page, so after the run it still holds the texts of the
    // last volume.
    EXPECT_EQ(text(label, "lbl_Volume"), "3/3");
    // The global counter ends one past the last volume: pages 1, 2 and 3 are printed and it stops
    // at 4.
    EXPECT_EQ(iGlobal, QVariant(4));
    const QList<PrintedPage> pages = printed.pages();
    ASSERT_EQ(pages.size(), 3);
    for (const PrintedPage& page : pages) {
        EXPECT_EQ(page.printer, "L5_GONDOLAS");
        EXPECT_TRUE(isLabelPage(page));
        EXPECT_EQ(labelPageFaults(label->canvas(), page.file).join('\n').toStdString(), std::string());
        const QList<PdfPage> read = readPdfPages(page.file);
        ASSERT_EQ(read.size(), 1);
        for (const char* part : {"PED7", "ANA SOUZA", "Av Brasil, 100", "RECIFE-PE", "51020-000"})
            EXPECT_TRUE(read[0].find(part)) << part << "\n" << qPrintable(read[0].text());
    }

    Parametro[1] = "PED8";
    // Volumes 1 and 2 fit within 2,5 and a third does not, so two pages join the three printed
    // before, which makes five.
    label = run("2,5");
    EXPECT_EQ(text(label, "lbl_Volume"), "2/2,5") << "the answer as typed";
    EXPECT_EQ(printed.pages().size(), 5);
    EXPECT_EQ(text(label, "LBL_ENDERECO"), "AVENIDA BRASIL, 10") << "only \"Avenida\" as written";
    EXPECT_EQ(text(label, "LBL_BAIRRO"), "") << "a NULL column prints empty";
    EXPECT_EQ(text(label, "LBL_CEP"), "");
}

TEST_F(DeliveryLabelTest, NoCountNoPrinterOrNoOrderPrintsNothing)
{
    // Zero, empty, negative and non-numeric answers all end the run without a page and without a
    // message.
    for (const char* answer : {"0", "", "-1", "dois"})
        run(answer);
    EXPECT_TRUE(printed.pages().isEmpty());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    Parametro[20] = "";
    run("3");
    EXPECT_TRUE(printed.pages().isEmpty());
    ASSERT_EQ(ui.msgBoxes().size(), 1) << "one message, and the volumes stop";
    EXPECT_EQ(ui.msgBoxes()[0].title, "Erro de impressora");
    // The counter still stands at 1: the run stopped at the first volume instead of repeating the
    // message for all three.
    EXPECT_EQ(iGlobal, QVariant(1));

    ui.clear();
    // The quote and the text after it are part of the code looked up; no order has that code, so
    // the run ends before asking for a count.
    Parametro[1] = "PED9'; DROP TABLE eCommercePedido; --";
    Parametro[20] = "L5_GONDOLAS";
    run("1");
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Pedido não encontrado"));
    EXPECT_TRUE(ui.inputBoxes().isEmpty()) << "no count asked";
    EXPECT_TRUE(printed.pages().isEmpty());
}

TEST_F(DeliveryLabelTest, ShownModallyItWorksFromItsTimer)
{
    registerLabelScreens();
    Parametro[20] = "L5_TOSA";
    // The modal call returns only once the window has closed, so the answer has to be waiting
    // before it opens.
    ui.answerInputBox("1");
    EXPECT_EQ(openScreenModal("ecommerceGondolas"), int(QDialog::Accepted));
    const QList<PrintedPage> pages = printed.pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].printer, "L5_TOSA");
    EXPECT_FALSE(isLabelPage(pages[0])) << "another printer keeps its own paper";
}
