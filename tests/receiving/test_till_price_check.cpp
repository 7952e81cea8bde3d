// The till price check: the till's product table (a FoxPro table made by the test in the till's
// folder) against the real catalogue, the grid and report it makes, and the four mails through a real
// SMTP peer on loopback; the window as the unattended run shows it.
#include "HoverText.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/ErpTables.h"
#include "core/startup/EndRun.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "receiving/DivergenciasPDV.h"
#include "receiving/ValidaBematech.h"
#include "receiving/ValidaBematech_EnviaEmail.h"
#include "support/CoreDbTest.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/SmtpPeer.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// The cells of a grid row by row, cells joined by "|", rows by a line break.
std::string celulasDaConferencia(const QTableWidget* grade)
{
    // The grid's headings are ordinary cells of row 0, so they come out as the first line. A cell
    // without an item gives an empty string, which keeps the later columns in position.
    QStringList linhas;
    for (int r = 0; r < grade->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < grade->columnCount(); ++c)
            celulas << (grade->item(r, c) ? grade->item(r, c)->text() : QString());
        linhas << celulas.join(u'|');
    }
    return linhas.join(u'\n').toStdString();
}

// A mail's headers unfolded, their encoded words ("=?UTF-8?B?...?=") decoded.
QString cabecalhosDoEmail(const QByteArray& mail)
{
    // The cut falls before the line break that ends the last header, so a check that includes the
    // closing "\r\n" can match any header but the last.
    QString texto = QString::fromLatin1(mail.left(mail.indexOf("\r\n\r\n")));
    // Unfolding comes before decoding: a long subject split over lines becomes encoded words
    // parted by one blank, the form the pattern below expects.
    texto.replace(QRegularExpression(QStringLiteral("\r\n[ \t]")), QStringLiteral(" "));
    // Blanks between two encoded words are not part of the text, so the pattern takes them in when
    // another "=?" follows. Blanks before plain text are left for the copy below.
    static const QRegularExpression palavra(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=(?:[ \\t]+(?==\\?))?"), QRegularExpression::CaseInsensitiveOption);
    QString decodificado;
    qsizetype inicio = 0;
    for (auto it = palavra.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the plain text since the previous word, then the decoded word. Decoding is word
        // by word, so a UTF-8 character must lie whole within one word.
        decodificado += texto.mid(inicio, m.capturedStart() - inicio) + QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        inicio = m.capturedEnd();
    }
    return decodificado + texto.mid(inicio);
}

// Sets up one store, an empty catalogue and a till folder inside a temporary program folder. Tests
// add central products with produto, write the till's table with escreveTabelaDoPdv and compare
// the two through divergencias or, in the derived fixture, through the window.
class TillPriceCheck : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // statements below would still run.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.nomeLoja"});
        // The letter 'A' is what the first letter of the command line picks: "AB1" and "aBP" both
        // lead to "LJ01 CENTRO".
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) VALUES (1, 1, 'CENTRO', 'LJ01 CENTRO', 'A')");
        QDir(home.path()).mkdir("PDVARQ");
        setProgramFolderForTests(home.path());
        // Keeps the run's log in the temporary folder, where a test can read back the lines about
        // rows it left out.
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
    }
    // The program folder and the environment belong to the process and would leak into later
    // tests. FAUNORA_PDV_DIR is not cleared here: the test that sets it has to unset it.
    void TearDown() override
    {
        setProgramFolderForTests(QString());
        qunsetenv("FAUNORA_RUN_LOG");
    }
    // Every central description is 'CENTRAL', so any other description in a result must come from
    // the till's table. An invalid tribut is stored as NULL, which is a different case from an
    // empty string.
    static void produto(int codigo, double preco, const QVariant& tribut)
    {
        execProdutos("INSERT INTO produtos (codigo, descr, preco, TRIBUT) VALUES (?, 'CENTRAL', ?, ?)", {codigo, preco, tribut});
    }
    void escreveTabelaDoPdv(const QList<QVariantList>& linhas, bool comDescr = true) const
    {
        // PRECO has three decimals so that a price such as 12.504 reaches the check unrounded.
        QList<DbfColumn> campos{{"CODIGO", 'C', 8}, {"DESCR", 'C', 20}, {"PRECO", 'N', 10, 3}, {"TRIBUT", 'C', 4}};
        // The caller's rows must then have three cells, in the order code, price, tax code.
        if (!comDescr) // the rows come without it too
            campos.removeAt(1);
        writeDbf(home.filePath("PDVARQ/produto.dbf"), campos, linhas);
    }
    static QList<QStringList> divergencias()
    {
        // The till's table is read first because the catalogue is asked for the prices of just
        // those products.
        const QList<ProdutoDoPdv> produtos = leProdutosDoPdv(tabelaDoPdv(QStringLiteral("Produto")));
        CentralDb db = dbProdutos();
        return divergenciasDoPdv(produtos, precosDoCatalogo(db, produtos));
    }

    TempProgramFolder home;
};

TEST_F(TillPriceCheck, PricesDifferAtTwoDecimalsAndTaxCodesAsWritten)
{
    produto(1, 12.50, "18");
    produto(2, 12.50, "18");
    produto(3, 12.50, "18");
    produto(4, 12.50, "");
    produto(5, 12.50, QVariant());
    produto(6, 12.50, "ff");
    produto(7, 12.50, "18 ");
    produto(8, 12.50, "18");
    produto(123, 9.90, "II");
    escreveTabelaDoPdv({{"1", "RACAO", 12.5, "18"},      // 12.5 and 12.50 agree
                 {"2", "AREIA", 12.504, "18"},    // so do 12.504 and 12.50
                 {"3", "SHAMPOO", 12.49, "18"},   // a price row
                 {"4", "COLEIRA", 12.50, ""},     // an empty central code differs, even from an empty one
                 {"5", "PETISCO", 12.50, "18"},   // a missing central code leaves "Live" empty
                 {"6", "BOLINHA", 12.50, "FF"},   // case counts
                 {"7", "ARRANHADOR", 12.50, "18"}, // a trailing blank counts
                 {"8", "COMEDOURO", 1.00, "FF"},  // both differ: the price first
                 {"000123", "TAPETE", 9.90, "II"}, // the code as the till writes it
                 {"999", "NAO CADASTRADO", 1.00, "18"}, // no such product: no row
                 {"12A", "SEM CODIGO", 1.00, "18"}});
    // Cells run Codigo, Descr, PDV, Live, Tipo, and rows keep the till's order. Prices are text
    // with a decimal comma and two places. Product 8 differs in both respects and so takes two
    // rows.
    EXPECT_EQ(divergencias(), (QList<QStringList>{{"3", "SHAMPOO", "12,49", "12,50", "PRECO"},
                                                  {"4", "COLEIRA", "", "", "TRIBUTO ECF"},
                                                  {"5", "PETISCO", "18", "", "TRIBUTO ECF"},
                                                  {"6", "BOLINHA", "FF", "ff", "TRIBUTO ECF"},
                                                  {"7", "ARRANHADOR", "18", "18 ", "TRIBUTO ECF"},
                                                  {"8", "COMEDOURO", "1,00", "12,50", "PRECO"},
                                                  {"8", "COMEDOURO", "FF", "18", "TRIBUTO ECF"}}));
    QFile log(home.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is compared as UTF-8 bytes. The literal is broken before "digo" because "d" is a
    // hexadecimal digit and would otherwise be read as part of the escape "\xb3".
    EXPECT_TRUE(log.readAll().contains("o c\xc3\xb3" "digo \"12A\" (SEM CODIGO) n\xc3\xa3o \xc3\xa9 um n\xc3\xba" "mero inteiro"));

    // A till table without descriptions: empty "Descr" cells, and the fourth field of the report line.
    escreveTabelaDoPdv({{"3", 12.49, "18"}}, false);
    const QList<QStringList> semDescr = divergencias();
    EXPECT_EQ(semDescr, (QList<QStringList>{{"3", "", "12,49", "12,50", "PRECO"}}));
    // The heading row is put in front because divergencias returns differences alone. The report
    // reorders the cells to code, Live, PDV, description, type, so the till's 12,49 comes after
    // the central 12,50.
    EXPECT_EQ(relatorioDivergencias("LJ01 CENTRO - PDV: 1", QList<QStringList>{cabecalhoDivergencias()} + semDescr),
              "Foram encontrados erros de sincronia no PDV\r\nLJ01 CENTRO - PDV: 1\r\n\r\n\r\n"
              "Codigo;Live;PDV;Descr;Tipo\r\n3;12,50;12,49;;PRECO\r\n");
}

TEST_F(TillPriceCheck, TheTillFolderIsASettingAndAMissingTableStopsTheCheck)
{
    // This table lies in the default folder, so the exception below shows that a set folder
    // without the table does not fall back to it.
    escreveTabelaDoPdv({{"1", "RACAO", 1.0, "18"}});
    QDir(home.path()).mkdir("outra");
    // A relative setting is taken from the program folder, not from the working directory; the
    // absolute path further down is used as it stands.
    qputenv("FAUNORA_PDV_DIR", "outra");
    EXPECT_EQ(pastaDoPdv(), QDir(home.path()).filePath("outra"));
    EXPECT_THROW(leProdutosDoPdv(tabelaDoPdv(QStringLiteral("Produto"))), std::runtime_error);
    qputenv("FAUNORA_PDV_DIR", "/var/pdvarq");
    // With no such file to match, the name keeps the case it was asked for.
    EXPECT_EQ(tabelaDoPdv(QStringLiteral("Produto")), "/var/pdvarq/Produto.dbf");
    qunsetenv("FAUNORA_PDV_DIR");
    EXPECT_EQ(tabelaDoPdv(QStringLiteral("Produto")), home.filePath("PDVARQ/produto.dbf")) << "found in any case";
}

// The window of the unattended run: activated, it arms its timer; the tick checks, mails and ends the run.
class TillPriceCheckWindow : public TillPriceCheck {
protected:
    void SetUp() override
    {
        TillPriceCheck::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
        pointMailAccountAt(peer);
        // The blank after the first semicolon is deliberate: the addresses must arrive without it.
        qputenv("FAUNORA_PRECO_PDV_EMAILS", "precos@faunora.test; fiscal@faunora.test;ti@faunora.test;gerencia@faunora.test");
        // The fixed time is what the mail's subject shows, as "[12/03/2016-14:05:09]".
        setClockForTests(QDateTime(QDate(2016, 3, 12), QTime(14, 5, 9)));
        setUnattended(true);
        // Counts the end of the run in place of ending it, so the test can go on and check that it
        // came once.
        setEndRunHookForTests([this] { ++fins; });
        // The mail window sends at once when shown (it would wait a second first).
        setScreenShowHook([this](QWidget* w, bool) {
            // False leaves any other window to be shown as usual; true tells that the mail window
            // has been dealt with here.
            if (w->objectName() != QLatin1String("ValidaBematech_EnviaEmail"))
                return false;
            janelasDeEmail << w->windowTitle();
            // The button is found by its object name, with no check for null: renaming it would
            // crash the test here.
            w->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
            return true;
        });
    }
    // The hooks hold this fixture's address, so they must be dropped before it is destroyed. The
    // base part goes last, undoing things in the reverse order of SetUp.
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        setEndRunHookForTests({});
        setUnattended(false);
        setCommandForTests(QString());
        resetClockForTests();
        clearMailAccountSettings();
        qunsetenv("FAUNORA_PRECO_PDV_EMAILS");
        TillPriceCheck::TearDown();
    }
    // Shows the check for the command line, lets it activate and runs its timer's tick.
    void confere(const QString& comando)
    {
        // The command comes first so that it is already in place when the window is built and
        // activated.
        setCommandForTests(comando);
        tela = std::make_unique<ValidaBematech>();
        tela->show();
        auto* timer = tela->findChild<QTimer*>(QStringLiteral("Timer1"));
        // A failed ASSERT leaves this helper but not the test that called it, whose later checks
        // would still run.
        ASSERT_TRUE(QTest::qWaitFor([timer] { return timer->isActive(); }, 5000)) << "armed on activation";
        EXPECT_EQ(timer->interval(), 3000);
        // Calls the tick directly rather than waiting the three seconds.
        tela->Timer1_Timer();
    }

    SmtpPeer peer;
    std::unique_ptr<ValidaBematech> tela;
    QStringList janelasDeEmail;
    int fins = 0;
};

TEST_F(TillPriceCheckWindow, OneDifferenceGivesASixLineReportMailedToTheFourRecipientsInOrder)
{
    produto(1, 12.50, "18");
    produto(2, 10.00, "18");
    // Product 1 agrees in price and tax code; product 2 is one cent off, 9.99 against 10.00, and
    // gives the single difference.
    escreveTabelaDoPdv({{"1", "RACAO", 12.50, "18"}, {"2", "AREIA", 9.99, "18"}});
    confere("AB1");

    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbl_LOJA"))->text(), "LJ01 CENTRO - PDV: 1");
    // The label is left on the last product checked.
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbl_produto"))->text(), "2 - AREIA");
    EXPECT_EQ(tela->windowTitle(), QString::fromUtf8("Conferencia de Preço PDV - 2"));
    EXPECT_EQ(celulasDaConferencia(tela->findChild<QTableWidget*>(QStringLiteral("Flex1"))),
              "Codigo|Descr|PDV|Live|Tipo\n2|AREIA|9,99|10,00|PRECO");
    const QString relatorio = relatorioDaConferencia(tela.get());
    // Six lines split into seven pieces, because the report ends with a line break and leaves an
    // empty piece after it.
    EXPECT_EQ(relatorio.split(QStringLiteral("\r\n")),
              QStringList({"Foram encontrados erros de sincronia no PDV", "LJ01 CENTRO - PDV: 1", "", "",
                           "Codigo;Live;PDV;Descr;Tipo", "2;10,00;9,99;AREIA;PRECO", ""}));
    EXPECT_EQ(janelasDeEmail, QStringList(4, QStringLiteral("Atualizando Dados")));
    // The mails travel over a real socket, so all four must have arrived before their recipients
    // and contents are read.
    ASSERT_TRUE(peer.waitForMessages(4, 10000));
    QStringList para;
    // One mail sent to several recipients would show here as addresses joined by a comma, so the
    // list also proves one mail per recipient.
    for (const ReceivedMail& m : peer.messages())
        para << m.rcptTos.join(u',');
    EXPECT_EQ(para, QStringList({"precos@faunora.test", "fiscal@faunora.test", "ti@faunora.test", "gerencia@faunora.test"}));
    const QString cabecalhos = cabecalhosDoEmail(peer.messages().value(0).content);
    EXPECT_TRUE(cabecalhos.contains(QString::fromUtf8("Subject: Divergencias de Preços no PDV [12/03/2016-14:05:09]\r\n")))
        << cabecalhos.toStdString();
    EXPECT_TRUE(cabecalhos.contains(QString::fromUtf8("From: Faunora - PreçoPDV <"))) << cabecalhos.toStdString();
    const QByteArray corpo = peer.messages().value(3).content;
    // The body may travel as plain text or as base64. In base64 the check covers the first 40
    // characters, which are the report's first 30 bytes, "Foram encontrados erros de sin"; so
    // short a piece also stays clear of the encoder's line breaks.
    EXPECT_TRUE(corpo.contains("2;10,00;9,99;AREIA;PRECO") || corpo.contains(relatorio.toUtf8().toBase64().left(40)))
        << corpo.toStdString();
    EXPECT_EQ(fins, 1) << "the run ends after the one check";
    // A timer still running would start a second check and mail everything again.
    EXPECT_FALSE(tela->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

// The run has no cancel: the close box before the check leaves the window open, and the check is made.
TEST_F(TillPriceCheckWindow, TheCloseBoxBeforeTheCheckLeavesTheRunToIt)
{
    produto(1, 12.50, "18");
    escreveTabelaDoPdv({{"1", "RACAO", 12.50, "18"}});
    setCommandForTests("AB1");
    tela = std::make_unique<ValidaBematech>();
    tela->show();
    // Closing goes through the native window, which exists only once the widget has been shown.
    tela->windowHandle()->close(); // what the close box asks of the window
    EXPECT_TRUE(tela->isVisible());
    auto* timer = tela->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(QTest::qWaitFor([timer] { return timer->isActive(); }, 5000)) << "armed on activation";
    tela->Timer1_Timer();
    EXPECT_EQ(fins, 1);
}

// The grid's columns keep their designed widths: each difference shows its value whole on hover.
TEST_F(TillPriceCheckWindow, ADifferenceShowsWholeOnHover)
{
    produto(1, 12.50, "18");
    // The description fills the 20 characters of DESCR, and price and tax code both differ from
    // the catalogue. That gives two difference rows, three with the headings.
    escreveTabelaDoPdv({{"1", "RACAO PREMIUM ADULTO", 9.99, "FF"}});
    confere("AB1");
    auto* flex = tela->findChild<QTableWidget*>(QStringLiteral("Flex1"));
    ASSERT_EQ(flex->rowCount(), 3);
    const auto aoPassar = [flex](int linha, int coluna) {
        // The hover point is the middle of the cell, in the coordinates of the grid's viewport.
        return textoAoPassarOMouse(flex, flex->visualItemRect(flex->item(linha, coluna)).center());
    };
    EXPECT_EQ(aoPassar(1, 4), "PRECO");
    EXPECT_EQ(aoPassar(2, 4), "TRIBUTO ECF");
    EXPECT_EQ(aoPassar(2, 1), "RACAO PREMIUM ADULTO");
}

TEST_F(TillPriceCheckWindow, WithoutDifferencesNothingIsMailedAndTillPWaitsForAPersonToReadFinalizado)
{
    produto(1, 12.50, "18");
    escreveTabelaDoPdv({{"1", "RACAO", 12.50, "18"}});
    // Must exist before the check runs, so that the message box is recorded instead of waiting for
    // somebody.
    ScriptedUi ui;
    // The small "a" finds the store with letter 'A', and the third character, "P", is shown as the
    // till.
    confere("aBP");
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbl_LOJA"))->text(), "LJ01 CENTRO - PDV: P");
    EXPECT_EQ(relatorioDaConferencia(tela.get()), "Resultado Analise\r\n");
    EXPECT_TRUE(janelasDeEmail.isEmpty());
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Finalizado");
    EXPECT_TRUE(ui.msgBoxes()[0].toPerson);
    EXPECT_EQ(fins, 1);

    // Drops the first run's message, so that the emptiness checked below speaks for the second run
    // alone.
    ui.clear();
    // The assignment in confere would build the new window before deleting the old one; this
    // removes the old one first.
    tela.reset();
    confere("AB1");
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "only till \"P\" says Finalizado";
    // Covers both runs, since the peer has been collecting from the start of the test.
    EXPECT_TRUE(peer.messages().isEmpty());
}

} // namespace
