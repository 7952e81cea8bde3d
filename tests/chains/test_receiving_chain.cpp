// Goods receiving as a store lives it on the demo chain: the supplier invoices checked and recorded at
// store A deliver the order lines they bill, and the collector check of the goods that came in
// takes the approved invoice's key and writes an entry file with the invoice's quantities.
#include "ChainSupport.h"
#include "platform/Text1252.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kInvoice7001 = QStringLiteral("35261212345678000190550010000070011401130013");
const QString kInvoice7002 = QStringLiteral("35261212345678000190550010000070021401130029");

class ReceivingChain : public ChainTest {
protected:
    static QStringList folderFiles(const QString& path) { return QDir(path).entryList(QDir::Files, QDir::Name); }

    // Store A's open order that the demo invoices bill: product, ordered, delivered and the delivering
    // invoice's number, by product.
    static QStringList orderLines()
    {
        return rowsProdutos("SELECT CodLive, CAST(Pedido AS SIGNED), CAST(entregue AS SIGNED), COALESCE(numeroNotaRecebida, '')"
                            " FROM TelaPedido WHERE ChaveURL = '70017002700370047005' ORDER BY CodLive");
    }
    // What the invoice check recorded of an invoice: barcode and quantity (in the catalogue's unit) of
    // each item, and its status.
    static QStringList recorded(const QString& key)
    {
        return rowsProdutos("SELECT eanLive, CAST(qtdNota AS SIGNED), status FROM nfeRecebida WHERE Chave = ? ORDER BY eanLive",
                            {"NFe" + key});
    }

    // "Processa Lista" of the invoice check with "Check1" ticked, as staff run it at store A: every
    // box but the first (which asks whether to go on) answered with its default.
    void checkTheInvoicesOfStoreA()
    {
        startRun("AX");
        OpenScreen check("ValidaXML");
        auto* files = check.control<QListWidget>("File1");
        ASSERT_EQ(files->count(), 2);
        EXPECT_EQ(files->item(0)->text(), kInvoice7001 + "-nfe.xml");
        auto* record = check.control<QCheckBox>("CHK_NOTIFICA");
        clickAt(record, QPoint(6, record->height() / 2));
        ASSERT_TRUE(record->isChecked());
        ui.answerMsgBox(vbYes); // "Processar todas as notas?"
        check.click("cmdLista");
        EXPECT_EQ(files->count(), 0) << ui.prompts().join("\n").toStdString();
    }
};

TEST_F(ReceivingChain, AnApprovedInvoiceDeliversItsOrderAndLetsTheCollectorEnterItsQuantities)
{
    EXPECT_EQ(orderLines(), (QStringList{"2020|24|0|", "2024|24|0|", "2028|12|0|"}));
    checkTheInvoicesOfStoreA();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(folderFiles(home.filePath("nfe/Processado")),
              (QStringList{kInvoice7001 + "-nfe.xml", kInvoice7002 + "-nfe.xml"}));

    // 7001 is approved and delivers its two lines (4 boxes of 6 each); 7002, dearer and billing more
    // than was ordered, waits for review and delivers nothing.
    const QStringList items7001 = recorded(kInvoice7001);
    EXPECT_EQ(items7001, (QStringList{"7892000000202|24|Aprovada Automatica", "7892000000240|24|Aprovada Automatica"}));
    for (const QString& item : recorded(kInvoice7002))
        EXPECT_TRUE(item.endsWith("|ComErros - Aguardando Analise")) << item.toStdString();
    EXPECT_EQ(orderLines(), (QStringList{"2020|24|24|7001", "2024|24|24|7001", "2028|12|0|"}));

    // The goods of 7001 come in at store A: the collector check takes the invoice's key (typed with
    // blanks, as printed on the invoice) and the count of the collector.
    startRun("AV");
    OpenScreen collector("Valida_Arquivo");
    collector.click("Opt_Entrada");
    ASSERT_TRUE(clickEntry(collector.control<QListWidget>("List_Origem"), "Outro (Fornecedor)"));
    ASSERT_TRUE(clickEntry(collector.control<QListWidget>("List_Destino"), nomeLive));
    EXPECT_EQ(nomeLive, "LJ01 CENTRO");
    auto* key = collector.control<QLineEdit>("TXT_CHAVE");
    const auto lamp = [&collector] { return collector.control<QFrame>("Shape1")->palette().color(QPalette::Window); };
    for (const QString& typed : {kInvoice7002, kInvoice7001}) {
        clickAt(key);
        key->selectAll();
        QString withBlanks;
        for (int i = 0; i < typed.size(); i += 4)
            withBlanks += typed.mid(i, 4) + u' ';
        typeKeys(key, withBlanks);
        pressEnter(key);
        EXPECT_EQ(key->text(), typed);
    }
    EXPECT_EQ(lamp(), QColor(0, 255, 0)) << "the approved invoice lights the lamp green";

    collector.click("Opt_CodQtd");
    QList<FileDialogCall> dialogs;
    setFileChooser([this, &dialogs](const FileDialogCall& call) {
        dialogs << call;
        return home.filePath("COLETOR/ENTRADA_NF7001.csv");
    });
    collector.click("Command1");
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(QDir(dialogs[0].folder).canonicalPath(), QDir(home.filePath("COLETOR")).canonicalPath());

    // The preview agrees with the invoice; "Gerar Arquivos Nota Fiscal" writes the entry file.
    QStringList preview;
    bool generateShown = false;
    whenModalShows([&](QWidget* grid) {
        EXPECT_EQ(grid->objectName(), "Valida_Grid");
        auto* flex = child<QTableWidget>(grid, "Flex1");
        const auto column = [flex](const QString& title) {
            for (int c = 0; c < flex->columnCount(); ++c)
                if (flex->item(0, c) && flex->item(0, c)->text() == title)
                    return c;
            return -1;
        };
        const int code = column("Código"), counted = column("Qtdade"), invoiced = column("Qtd NF");
        for (int r = 1; r < flex->rowCount(); ++r) {
            const auto cell = [&](int c) { return flex->item(r, c) ? flex->item(r, c)->text() : QString(); };
            preview << cell(code) + '|' + cell(counted) + '|' + cell(invoiced);
        }
        auto* generate = child<QPushButton>(grid, "cmd_Gerar");
        generateShown = generate->isVisible();
        clickAt(generate);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    collector.click("Command2");
    preview.sort();
    EXPECT_EQ(preview, (QStringList{"7892000000202|24|24", "7892000000240|24|24"}));
    EXPECT_TRUE(generateShown);
    ASSERT_TRUE(ui.lastPrompt().startsWith("Exportado para ")) << ui.prompts().join("\n").toStdString();

    const QStringList written = folderFiles(home.filePath("CSV_ENTRADA"));
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith("_ENTRA_Outro (Fornecedor)_LJ01 CENTRO.csv")) << written[0].toStdString();
    const QStringList lines = readTextFileLines(home.filePath("CSV_ENTRADA/" + written[0]));
    ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[0], "Código;Qtdade;Custo;Produto;Preço;TR;Qtd NF;NCM");
    // Each line: the barcode, the counted quantity and the invoice's quantity as the invoice check
    // recorded it.
    QStringList entered;
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(';');
        entered << f.value(0) + '|' + f.value(1) + '|' + f.value(6);
    }
    entered.sort();
    QStringList invoiced;
    for (const QString& item : items7001)
        invoiced << item.section(u'|', 0, 1) + '|' + item.section(u'|', 1, 1);
    EXPECT_EQ(entered, invoiced);
}

} // namespace
