// The shelf-label search: barcodes and descriptions in the product table or the partner's price sheet,
// its keys, and lists imported from text files and workbooks.
#include "LabelDbTest.h"
#include "labels/GONDOLA2.h"
#include "labels/ShelfLabelList.h"
#include "platform/FileDialog.h"
#include "platform/Text1252.h"
#include "support/Workbooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace {

// sendEvent returns once the widget has handled the key, so a test can check the result on the
// next line, and the event can live on the stack. No key release is sent.
void type(QWidget* target, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}
void enter(QWidget* target) { type(target, Qt::Key_Return, "\r"); }

// Each test drives a real GONDOLA2 window: products go in through the search box, the grid or an
// imported file, and come out as rows of `list`, while messages are recorded in `ui`. The window
// works on the fixture's own list, so it must be gone before the list is.
class SearchTest : public LabelDbTest {
protected:
    void SetUp() override
    {
        LabelDbTest::SetUp();
        // A skip in the base only leaves the base's SetUp; without this check the lines below
        // would go on to write products.
        if (IsSkipped())
            return;
        // The products differ so that each shows a rule: 3 is inactive, 4 has the unit IN, 5 has a
        // barcode filled with zeros to twelve digits, and 6 has an accented description.
        produto(1, "7891000100103", "RACAO GATO SALMAO 1KG", 42.5);
        produto(2, "7891000100202", "RACAO CAES 15KG", 189.9);
        produto(3, "7891000100301", "RACAO GATO FILHOTE", 20, "", "", 1); // inactive
        produto(4, "7891000100400", "RACAO GATO GRANEL", 9.9, "", "", 0, "IN");
        produto(5, "000056781234", "AREIA GATO", 24.9);
        produto(6, "7898024390015", QString::fromUtf8("SACHÊ GATO PEIXE"), 30);
        screen = std::make_unique<GONDOLA2>(nullptr, &list);
        screen->show();
        // Qt reports a focused widget only in an active window, so the hasFocus checks depend on
        // this.
        QApplication::setActiveWindow(screen.get());
        search()->setFocus();
        // The chooser reads chosenFile when the dialog is asked for, so a test can change the file
        // between imports.
        setFileChooser([this](const FileDialogCall&) { return chosenFile; });
    }
    void TearDown() override
    {
        // The chooser holds a pointer to this fixture and would outlive it if it were left in
        // place.
        setFileChooser({});
        screen.reset();
        LabelDbTest::TearDown();
    }

    // Controls are found by object name; renaming one in the screen makes the finder return null.
    QLineEdit* search() { return screen->findChild<QLineEdit*>("Text1"); }
    QTableWidget* grid() { return screen->findChild<QTableWidget*>("Flex1"); }
    QStringList gridCodes()
    {
        QStringList codes;
        for (int r = 0; r < grid()->rowCount(); ++r)
            codes << grid()->item(r, 0)->text();
        return codes;
    }
    QStringList listCodes()
    {
        QStringList codes;
        for (int r = 0; r < list.dataRows(); ++r)
            codes << list.cell(r, colCodigo);
        return codes;
    }
    // An earlier search may have left the focus in the grid, so the box takes it back before the
    // text is replaced and Enter is sent.
    void searchFor(const QString& text)
    {
        search()->setFocus();
        search()->setText(text);
        enter(search());
    }
    QString file(const QString& name) const { return files.filePath(name); }

    QTemporaryDir files;
    QString chosenFile;
    // Declared before the screen because members are destroyed in reverse order and the screen
    // holds this list's address.
    ListaEtiquetas list;
    std::unique_ptr<GONDOLA2> screen;
};

} // namespace

TEST_F(SearchTest, ABarcodeAddsItsActiveProductAtOnce)
{
    searchFor("7891000100103");
    EXPECT_EQ(listCodes(), QStringList{"1"});
    EXPECT_EQ(list.cell(0, colPreco), "42,5");
    EXPECT_EQ(list.cell(0, colPeso), "1,5");
    EXPECT_EQ(search()->selectedText(), "7891000100103") << "the next scan replaces it";
    // Enter on the unchanged text searches again, so one product scanned twice gives two labels.
    enter(search());
    EXPECT_EQ(listCodes(), (QStringList{"1", "1"}));

    for (const char* missing : {"7891000100301", "789100010010"}) { // inactive; a prefix
        searchFor(missing);
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Codigo não encontrado")) << missing;
        EXPECT_EQ(ui.msgBoxes().last().title, "Gondolas");
        EXPECT_EQ(ui.msgBoxes().last().buttons, vbOKOnly | vbExclamation);
    }
    searchFor("7891000100400");
    EXPECT_EQ(listCodes().last(), "4") << "unit IN by barcode";
    // Rows 1, 1 and 4: the two failed searches added nothing.
    EXPECT_EQ(list.dataRows(), 3);
}

TEST_F(SearchTest, ADescriptionListsProductsAndTheGridAddsThem)
{
    // The text matches products 1, 3 and 4; the inactive 3 and the IN unit of 4 leave only 1.
    searchFor("RACAO GATO");
    EXPECT_EQ(gridCodes(), QStringList{"1"}) << "active, not IN";
    searchFor("RACAO%15");
    EXPECT_EQ(gridCodes(), QStringList{"2"}) << "typed wildcards keep their meaning";
    EXPECT_TRUE(grid()->hasFocus());
    searchFor("XYZ");
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Produto não encontrado"));
    EXPECT_EQ(gridCodes(), QStringList{"2"}) << "the grid keeps its rows";

    // CAES sorts before GATO, so product 2 comes before product 1 and row 1 of the grid is product
    // 1.
    searchFor("RACAO");
    EXPECT_EQ(gridCodes(), (QStringList{"2", "1"})) << "in description order";
    grid()->setFocus();
    grid()->setCurrentCell(1, 0);
    enter(grid());
    EXPECT_EQ(listCodes(), QStringList{"1"});
    EXPECT_TRUE(search()->hasFocus()) << "Enter in the grid returns to the search box";

    grid()->setFocus();
    type(grid(), Qt::Key_Escape, "\x1b");
    EXPECT_TRUE(search()->hasFocus());
    grid()->setFocus();
    type(grid(), Qt::Key_Space, " ");
    EXPECT_TRUE(grid()->hasFocus()) << "the space bar stays";
    type(grid(), Qt::Key_A, "a");
    EXPECT_TRUE(search()->hasFocus());
    EXPECT_EQ(search()->text(), "RACAO") << "the character is not typed";

    // The signal is emitted without a mouse click, so the current row has to be set by hand. Row 0
    // is product 2.
    grid()->setCurrentCell(0, 0);
    emit grid()->cellDoubleClicked(0, 0);
    EXPECT_EQ(listCodes(), (QStringList{"1", "2"}));
    EXPECT_EQ(list.cell(1, colPreco), "189,9");
    grid()->setCurrentCell(-1, -1);
    screen->findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(list.dataRows(), 2) << "no current row: nothing added";
}

TEST_F(SearchTest, ATextListImportsBarcodesAndSearchesDescriptions)
{
    // The file is written in Windows-1252, where Ê is a single byte. The header, the text after a
    // comma and the blank line must be dropped without a message.
    const QByteArray text = toWindows1252(QString::fromUtf8("COD\r\n7891000100103\r\n56781234,x\r\n\r\n"
                                                            "SACHÊ GATO\r\n"));
    // The mixed-case extension must still be read as a text file.
    chosenFile = file("lista.Txt");
    QFile f(chosenFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    screen->findChild<QPushButton*>("cmd_importar")->click();
    EXPECT_EQ(ui.msgBoxes().first().prompt, chosenFile) << "the path is shown first";
    EXPECT_EQ(listCodes(), (QStringList{"1", "5"})) << "56781234 is the barcode 000056781234";
    // A line that is not a barcode adds nothing to the list: it is left in the search box with its
    // matches in the grid, for a person to choose from.
    EXPECT_EQ(gridCodes(), QStringList{"6"});
    EXPECT_EQ(search()->text(), QString::fromUtf8("SACHÊ GATO"));
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}

TEST_F(SearchTest, AWorkbookListAndImportsThatEndWithAMessage)
{
    chosenFile = file("lista.xlsx");
    // One barcode is a number cell and the other is text; the number must turn back into its
    // thirteen digits, with no exponent or decimals. The unknown barcode gives a message, and the
    // row before it stays imported.
    writeWorkbook(chosenFile, {{"Data", {{"COD"}, {7891000100202.0}, {"7891000100999"}}}});
    screen->findChild<QPushButton*>("cmd_importar")->click();
    EXPECT_EQ(listCodes(), QStringList{"2"});
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Codigo não encontrado"));

    // An empty path stands for a cancelled dialog, and faltando.txt is never created. Only the
    // start of each message is compared, so details may follow it.
    const struct {
        QString file;
        QString message;
    } failures[] = {
        {QString(), QString::fromUtf8("Nenhum arquivo escolhido.")},
        {file("semdata.xlsx"), QString::fromUtf8("A planilha \"Data\" não foi encontrada")},
        {file("vazia.txt"), QString::fromUtf8("A lista não tem itens para importar.")},
        {file("faltando.txt"), QString::fromUtf8("Não foi possível ler o arquivo")},
    };
    writeWorkbook(file("semdata.xlsx"), {{"Plan1", {{"COD"}, {"1"}}}});
    writeTextFile(file("vazia.txt"), {"COD"});
    for (const auto& f : failures) {
        chosenFile = f.file;
        // Forgets the previous message, so a failure that says nothing cannot pass on the one
        // before it.
        ui.clear();
        screen->findChild<QPushButton*>("cmd_importar")->click();
        EXPECT_TRUE(ui.lastPrompt().startsWith(f.message)) << ui.lastPrompt().toStdString();
        EXPECT_EQ(ui.msgBoxes().last().title, "Gondolas");
    }
    EXPECT_EQ(list.dataRows(), 1) << "nothing added";
}

TEST_F(SearchTest, SheetModeSearchesThePartnersPriceSheet)
{
    chosenFile = file("parceiro.xls");
    // The rows follow neither code nor description order, so the result shows that the sheet's
    // order is kept. The header's mixed case and the extra column must not matter, 9002.0 must
    // read as "9002", and the missing weight must stay blank.
    writeWorkbook(chosenFile, {{"tabela",
                                {{"CODIGO", "descricao", "cod_alt", "preco", "peso", "outra"},
                                 {9002.0, "RACAO ZIDUVOR GATO", "7890000000002", 12.5, 12.0, "x"},
                                 {9001.0, "racao ziduvor caes", "7890000000001", 120.0, 12.0, "y"},
                                 {9003.0, "AREIA ZIDUVOR", "7890000000003", 30.0, QVariant(), "z"}}}});
    auto* mode = screen->findChild<QCheckBox*>("Check1");
    // Ticking the box is what asks for the file and opens it, so chosenFile has to be set first.
    mode->setChecked(true);
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Conexão com XLS OK!"));
    // One description is in capitals and the other in small letters; both must be found.
    searchFor("racao");
    EXPECT_EQ(gridCodes(), (QStringList{"9002", "9001"})) << "the sheet's order";
    searchFor("7890000000003");
    ASSERT_EQ(list.dataRows(), 1);
    EXPECT_EQ(list.cell(0, colTipo), "ZIDUVOR");
    EXPECT_EQ(list.cell(0, colPreco), "30");
    EXPECT_EQ(list.cell(0, colPeso), "");
    searchFor("7891000100103");
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Codigo não encontrado")) << "not the product table";

    // The barcode that was just refused is found again in the product table, and its row has no
    // ZIDUVOR type.
    mode->setChecked(false);
    searchFor("7891000100103");
    EXPECT_EQ(list.cell(1, colTipo), "");

    chosenFile = file("semtabela.xlsx");
    writeWorkbook(chosenFile, {{"Plan1", {{"codigo"}, {1.0}}}});
    mode->setChecked(true);
    EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8("A planilha \"tabela\" não foi encontrada")));
    // The box must untick itself after a failure; if it stayed ticked, the next setChecked(true)
    // would change nothing and ask for no file.
    EXPECT_FALSE(mode->isChecked());
    chosenFile.clear();
    mode->setChecked(true);
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Nenhuma planilha escolhida."));
    EXPECT_FALSE(mode->isChecked());
}
