// The shelf-label list: the rows, the hand-over of a row to its label window, the choice of the window,
// the divider rule, printing from the screen and the saved lists.
#include "LabelTestSupport.h"
#include "core/Version.h"
#include "labels/GONDOLA1.h"
#include "labels/SavedLabelLists.h"
#include "labels/ShelfLabelList.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

// The default weight of 1 makes the price per kilo equal to the price. Columns without a
// parameter, among them the loyalty price and its mode, stay empty, and a test sets them by index.
QStringList row(const QString& barcode, const QString& price, const QString& wholesale = QString(),
                const QString& weight = QStringLiteral("1"), const QString& tipo = QString())
{
    QStringList cells(kShelfLabelColumns, QString());
    cells[colCodigo] = "1001";
    cells[colDescricao] = "RACAO GATO";
    cells[colBarra] = barcode;
    cells[colPreco] = price;
    cells[colPreco2] = wholesale;
    cells[colPeso] = weight;
    cells[colTipo] = tipo;
    return cells;
}

// Windows still to come are stood in by empty dialogs of their names, so the run shows them.
void standInWindows()
{
    registerLabelScreens();
    for (const char* name : {"GONDOLAS_ZEBRA_DIVISOR", "GONDOLAS_ZEBRA_6X", "GONDOLAS_ZEBRA_FIDEL_INAUGURA"})
        if (!screenExists(name))
            registerScreen(name, [name](QWidget* parent) {
                auto* window = new QDialog(parent);
                window->setObjectName(name);
                return window;
            });
}

// click() does nothing on a disabled button, so a missing effect in a test can also mean the
// button was disabled.
void click(QWidget* screen, const char* button) { screen->findChild<QPushButton*>(button)->click(); }

} // namespace

TEST(ShelfLabelHandOver, RowsBecomeSlotsAndTheBarcodeIsRewrittenOnce)
{
    ListaEtiquetas list;
    // Traced through: the fifth digit of the barcode becomes a question mark, the wholesale price
    // 9,01 is appended as .00901, that is 901 cents in five digits, and 10,00 divided by the
    // weight 0,5 gives 20,00.
    list.add(row("7899876501983", "10,00", "9,01", "0,5"));
    handOverRow(list, 0);
    // The rewritten barcode is also stored back in the list, but without the wholesale suffix,
    // which exists only in slot 1. That is why handing the row over again cannot add the suffix
    // twice.
    EXPECT_EQ(list.cell(0, colBarra), "7899?76501983");
    EXPECT_EQ(Parametro[0].toString(), "1001");
    EXPECT_EQ(Parametro[1].toString(), "7899?76501983.00901");
    EXPECT_EQ(Parametro[3].toString(), "RACAO GATO");
    EXPECT_EQ(Parametro[4].toString(), "10,00");
    EXPECT_EQ(Parametro[5].toString(), "20,00");
    EXPECT_EQ(Parametro[7], QVariant(0)) << "no loyalty price: the number 0";
    EXPECT_EQ(Parametro[9].toString(), "0,5");
    handOverRow(list, 0);
    EXPECT_EQ(list.cell(0, colBarra), "7899?76501983") << "a reprint keeps it";

    // A weight that is zero, empty or no number gives the number 0 in slot 5 instead of a
    // division. With weight 2 and a price that is no number the division does take place, and slot
    // 5 holds the text 0,00. An empty wholesale price adds no suffix, whereas one that is no
    // number adds .00000.
    const struct {
        QStringList cells;
        QVariant slot1, slot4, slot5;
    } cases[] = {
        {row("7899876501983", "10", "", "0"), "7899?76501983", "10,00", QVariant(0)},
        {row("7899876501983", "10", "", ""), "7899?76501983", "10,00", QVariant(0)},
        {row("1234", "abc", "x", "2"), "1234.00000", "0,00", "0,00"}, // no number counts as 0
        {row("", "3,5", "", "x"), "", "3,50", QVariant(0)},
    };
    for (const auto& c : cases) {
        ListaEtiquetas l;
        l.add(c.cells);
        handOverRow(l, 0);
        EXPECT_EQ(Parametro[1], c.slot1) << c.cells.join('|').toStdString();
        EXPECT_EQ(Parametro[4], c.slot4) << c.cells.join('|').toStdString();
        EXPECT_EQ(Parametro[5], c.slot5) << c.cells.join('|').toStdString();
    }
}

TEST(ShelfLabelDispatch, TypeLoyaltyPriceAndModeChooseTheWindow)
{
    // A known type decides alone, even when a loyalty price is present, as DE_POR shows. Only an
    // empty type or BRINDE goes on to the loyalty price and mode. Types are compared with their
    // case, so paglev gives no window, just like the unknown XYZ.
    const struct {
        const char* tipo;
        QVariant slot7;
        const char* modo;
        const char* window;
        // True when the ordinary label is used although no valid pair of loyalty price and mode
        // was found. The loyalty price must then be set to 0 before the label is shown.
        bool zero;
    } cases[] = {
        {"PAGLEV", 0, "", "GONDOLAS_ZEBRA_PAG_LEV", false},
        {"F_PAGLEV", 0, "", "GONDOLAS_ZEBRA_PAG_LEV_FIDELIDADE", false},
        {"PARTIR_P", 0, "", "GONDOLAS_ZEBRA_PARTIR_PRECO", false},
        {"F_PARTIR_P", 0, "", "GONDOLAS_ZEBRA_PARTIR_PRECO_FIDELIDADE", false},
        {"PARTIR_D", 0, "", "GONDOLAS_ZEBRA_PARTIR_DESC", false},
        {"OUTRA_D", 0, "", "GONDOLAS_ZEBRA_PARTIR_OUTRA", false},
        {"F_OUTRA_D", 0, "", "GONDOLAS_ZEBRA_PARTIR_OUTRA_FIDELIDADE", false},
        {"OUTRA_P", 0, "", "GONDOLAS_ZEBRA_PARTIR_OUTRA_PRECO", false},
        {"DE_POR", "9,50", "DESTAQUE", "GONDOLAS_ZEBRA_DE_POR", false},
        {"6X", 0, "", "GONDOLAS_ZEBRA_6X", false},
        {"FIDELIDADE", 0, "", "GONDOLAS_ZEBRA_FIDEL2", false},
        {"ZIDUVOR", 0, "", "GONDOLAS_ZIDUVOR", false},
        {"paglev", 0, "", "", false},
        {"XYZ", "9,50", "DESTAQUE", "", false},
        {"", "9,50", "DESTAQUE", "GONDOLAS_ZEBRA_FIDEL_INAUGURA", false},
        {"BRINDE", "9,50", "DESTAQUE", "GONDOLAS_ZEBRA_FIDEL_INAUGURA", false},
        {"", "9,50", "SIMPLES", "GONDOLAS_ZEBRA_4200", false},
        {"BRINDE", "9,50", "SIMPLES", "GONDOLAS_ZEBRA_4200", false},
        {"", "9,50", "OUTRO", "GONDOLAS_ZEBRA_4200", true},
        {"", "9,50", "", "GONDOLAS_ZEBRA_4200", true},
        {"", 0, "DESTAQUE", "GONDOLAS_ZEBRA_4200", true},
        {"", "abc", "SIMPLES", "GONDOLAS_ZEBRA_4200", true},
    };
    for (const auto& c : cases) {
        const LabelChoice choice = labelWindowFor(c.tipo, c.slot7, c.modo);
        EXPECT_EQ(choice.window, c.window) << c.tipo << " " << c.modo;
        EXPECT_EQ(choice.zeroLoyalty, c.zero) << c.tipo << " " << c.modo;
    }
}

TEST(ShelfLabelPrinting, FourteenRowsOrMoreAreFramedByDividers)
{
    standInWindows();
    ShownScreens screens;
    ListaEtiquetas list;
    ImprimeGondolas(list, nullptr);
    EXPECT_TRUE(screens.shown.isEmpty()) << "an empty list prints nothing, not even dividers";

    // Thirteen rows is the longest list without dividers.
    for (int i = 0; i < 13; ++i)
        list.add(row("7891000100103", "10,00"));
    ImprimeGondolas(list, nullptr);
    EXPECT_EQ(screens.names(), QStringList(13, "GONDOLAS_ZEBRA_4200"));

    // The recorder keeps adding to its list, so the first run has to be removed before the second
    // is counted.
    screens.shown.clear();
    list.add(row("7891000100103", "10,00", "", "1", "XYZ")); // counts, prints nothing
    ImprimeGondolas(list, nullptr);
    // Two dividers and thirteen labels. The row of type XYZ opens no window, yet it is the
    // fourteenth row and so brings in the dividers.
    ASSERT_EQ(screens.shown.size(), 15);
    EXPECT_EQ(screens.shown.first().name, "GONDOLAS_ZEBRA_DIVISOR");
    EXPECT_EQ(screens.shown.first().slot0, "<<<< INICIO >>>>");
    EXPECT_EQ(screens.shown.last().name, "GONDOLAS_ZEBRA_DIVISOR");
    EXPECT_EQ(screens.shown.last().slot0, ">>>> FINAL <<<<");
    EXPECT_EQ(screens.shown.last().slot1, "7891?00100103") << "the slots keep the last row's values";
}

TEST(ShelfLabelPrinting, LoyaltyRowsAndTheInstalmentRow)
{
    standInWindows();
    ShownScreens screens;
    ListaEtiquetas list;
    QStringList simples = row("7891000100103", "10,00"), destaque = simples, other = simples;
    // All three rows have the same loyalty price, so whatever differs in the outcome comes from
    // the mode alone.
    simples[colFidelidade] = destaque[colFidelidade] = other[colFidelidade] = "9,50";
    simples[colModoFidelidade] = "SIMPLES";
    destaque[colModoFidelidade] = "DESTAQUE";
    other[colModoFidelidade] = "OUTRO";
    for (const QStringList& r : {simples, destaque, other, instalmentRow()})
        list.add(r);
    ImprimeGondolas(list, nullptr);
    EXPECT_EQ(screens.names(), (QStringList{"GONDOLAS_ZEBRA_4200", "GONDOLAS_ZEBRA_FIDEL_INAUGURA",
                                            "GONDOLAS_ZEBRA_4200", "GONDOLAS_ZEBRA_6X"}));
    EXPECT_EQ(screens.shown[0].slot7, "9,50");
    EXPECT_EQ(screens.shown[1].slot7, "9,50");
    // The mode OUTRO is not known, so the 9,50 of the row is replaced by the number 0 before the
    // window opens. The slots are recorded as each window is shown, since the next row overwrites
    // them.
    EXPECT_EQ(screens.shown[2].slot7, QVariant(0));
    EXPECT_EQ(screens.shown[3].slot1, "7897?9789.00100");
}

class ListScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, as it would undo the values set after it. The screen is made last
        // because its caption is built from the store's name. The clock stands still so that the
        // composed list name and the saved dates can be compared exactly.
        resetProcessContext();
        nomeLive = "LOJA CENTRO";
        numLoja = lojaSelecionada = 5;
        Acesso[3] = "MARIA - 007";
        setClockForTests(QDateTime(QDate(2024, 3, 25), QTime(14, 35, 7)));
        registerLabelScreens();
        screen = std::make_unique<GONDOLA1>();
    }
    // Without this the fixed time would carry over into tests that run later in the same process.
    void TearDown() override { resetClockForTests(); }

    QTableView* grid() { return screen->findChild<QTableView*>("MSFlexGrid1"); }
    QStringList savedRows()
    {
        // Reads the table directly instead of through loadLabelList, so that an error made alike
        // in saving and loading cannot hide. The order by ID gives the rows as they were inserted,
        // and empty or NULL fields both become empty texts.
        LocalDb db("etiqueta01");
        QSqlQuery q = db.query("SELECT codigo, nome, codfabr, preco, preco2, perc, peso, ultatu, preco3,"
                               " Nome_Arquivo, Usuario, Data FROM Imprimir ORDER BY ID");
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 12; ++i)
                cells << q.value(i).toString();
            rows << cells.join('|');
        }
        return rows;
    }

    // Members are destroyed in reverse order: the screen goes first, while the scripted answers
    // and the temporary folder it may use still exist. Keep it last.
    TempProgramFolder folder;
    ScriptedUi ui;
    std::unique_ptr<GONDOLA1> screen;
};

TEST_F(ListScreenTest, CaptionInstalmentRowAndDeleting)
{
    EXPECT_EQ(screen->windowTitle(), "LOJA CENTRO - Versão: " + kProgramVersion.text() + "  -  Gondolas ");
    click(screen.get(), "CMD_6X");
    ASSERT_EQ(screen->list().dataRows(), 1);
    EXPECT_EQ(screen->list().row(0), instalmentRow());
    EXPECT_EQ(screen->list().cell(0, colTipo), "6X");

    // The list has one data row, so index 1 is the control line after it. Deleting there only
    // brings up the message.
    grid()->setCurrentIndex(screen->list().index(1, 0));
    click(screen.get(), "Command2");
    EXPECT_EQ(ui.lastPrompt(), "Linha de controle. Impossivel Deletar.");
    EXPECT_EQ(screen->list().dataRows(), 1);
    // The current cell's row is the one deleted, whichever column is selected. The single message
    // counted below is the one from the control line: a deletion that works is silent.
    grid()->setCurrentIndex(screen->list().index(0, 3));
    click(screen.get(), "Command2");
    EXPECT_EQ(screen->list().dataRows(), 0);
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}

TEST_F(ListScreenTest, PrintingAsksForThePrinterAndPrintsOnePagePerRow)
{
    PrintedLabels printed;
    setInstalledPrintersForTests(QStringList{"L5_CUPOM", "L5_GONDOLAS"});
    ShownScreens screens(true);
    // Cancelling the printer chooser must end the run before any row is handed over. The untouched
    // barcode checked below shows this, because the hand-over would have put a question mark into
    // it.
    screens.chooserAnswer = "CANCELAR";
    screen->list().add(row("7891000100103", "10,00"));
    screen->list().add(row("7891000100202", "189,90", "170,00"));
    click(screen.get(), "CMD_imprimir");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Impressão Cancelada pelo Usuario");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Impressão");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbOKOnly | vbCritical);
    EXPECT_EQ(screen->list().cell(0, colBarra), "7891000100103") << "nothing printed, nothing rewritten";

    screens.chooserAnswer = "OK";
    click(screen.get(), "CMD_imprimir");
    EXPECT_EQ(screens.names(), QStringList(2, "GONDOLAS_ZEBRA_4200"));
    const QList<PrintedPage> pages = printed.pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].printer, "L5_GONDOLAS");
    EXPECT_TRUE(isLabelPage(pages[1]));
    EXPECT_PDF_LAYOUT_CLEAN(pages[1].file);
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}

TEST_F(ListScreenTest, SavingUnderTheComposedNameOnceASecond)
{
    screen->list().add(row("7891000100103", "10,00", "9,01", "0,5"));
    screen->list().add(row("7891000100202", "69,9"));
    // No answer was scripted, so the proposed text "Loja: 5" is accepted. The stored name puts the
    // date, time and store number before it.
    click(screen.get(), "Command7");
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite o Nome do Arquivo");
    EXPECT_EQ(ui.inputBoxes()[0].title, "Salvar");
    EXPECT_EQ(ui.inputBoxes()[0].defaultText, "Loja: 5");
    // Each expected row is two literals that the compiler joins into one. The values are stored as
    // entered: 69,9 is not brought to two decimals, and the barcodes are still whole because
    // nothing has been printed.
    EXPECT_EQ(savedRows(), (QStringList{
                               "1001|RACAO GATO|7891000100103|10,00|9,01||0,5|||"
                               "25/03/2024-14:35:07 L5 Loja: 5|MARIA - 007|25/03/2024",
                               "1001|RACAO GATO|7891000100202|69,9|||1|||"
                               "25/03/2024-14:35:07 L5 Loja: 5|MARIA - 007|25/03/2024",
                           }));
    EXPECT_EQ(ui.lastPrompt(), "Registros Salvos com Sucesso\r\nEstarão disponiveis por 7 dias");
    EXPECT_EQ(grid()->currentIndex().row(), screen->list().controlLine());

    // The clock has not moved, so the same name is composed again and refused. The two rows
    // already stored stay as they are.
    click(screen.get(), "Command7"); // the same second
    EXPECT_EQ(ui.lastPrompt(), "Nome já existe - Escolha outro nome");
    EXPECT_EQ(ui.msgBoxes().last().title, "Salvar");
    EXPECT_EQ(savedRows().size(), 2);

    ui.answerInputBox("");
    click(screen.get(), "Command7");
    EXPECT_EQ(ui.msgBoxes().size(), 2) << "an empty name does nothing";

    ListaEtiquetas loaded;
    loadLabelList(loaded, "25/03/2024-14:35:07 L5 Loja: 5");
    ASSERT_EQ(loaded.dataRows(), 2);
    // Comparing the whole row also shows that columns which were saved empty come back as empty
    // texts.
    EXPECT_EQ(loaded.row(0), row("7891000100103", "10,00", "9,01", "0,5"));
}

TEST_F(ListScreenTest, AnEmptyListSavesNothingAndSaysSo)
{
    // The success message does not depend on the number of rows: it appears here as well, with the
    // table still empty.
    click(screen.get(), "Command7");
    EXPECT_TRUE(savedRows().isEmpty());
    EXPECT_EQ(ui.lastPrompt(), "Registros Salvos com Sucesso\r\nEstarão disponiveis por 7 dias");
}
