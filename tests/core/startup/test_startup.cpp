// Start-up over the test database (CentralDbTest through CoreDbTest and StoreChainTest): the command line, the store
// of the letter, the store chooser and the screen of each mode.
#include "core/CommandLine.h"
#include "core/startup/COLETOR_MENU_LOJA.h"
#include "core/startup/BuiltInConnections.h"
#include "core/startup/Main.h"
#include "core/startup/ModeTable.h"
#include "core/ProcessContext.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "test_startup_support.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
// Follows a command line such as "A3" to a store and a screen: the first character picks the
// store, the second the mode. The first tests check the mode table, the unattended rule and the
// second server text on their own. StartupTest then seeds the database, passes the connection
// texts through environment variables and registers probe screens; start() resets the globals,
// sets the command line and runs Main(). What happened is read from the globals, from the
// recorder's list of shows and from endRun, so everything Main() reads has to be prepared before
// start().
void registerStartupScreens();
}

TEST(ModeTable, EveryModeNamesItsScreenAndOtherCharactersNone)
{
    // An empty screen name means that the character is no mode.
    const struct { QChar mode; const char* screen; } cases[] = {
        {'2', "codbar1"}, {'3', "CONSULTA"}, {'4', "Firebird"}, {'5', "Form1"}, {'7', "GONDOLA1"},
        {'8', "PrecoSNC"}, {'A', "CadastroProduto"}, {'B', "ValidaBematech"}, {'C', "ControleConector"},
        {'D', "EcommercePedidos"}, {'E', "Pedido_Valida_Arquivo"}, {'F', "GiroFornecedor"},
        {'G', "Firebird_GESTAO"}, {'J', "Vet_Geral"}, {'K', "MetaAcompanhamento"}, {'L', "Form_LimpaPacotes"},
        {'M', "MAPEAMENTO_CLIENTE"}, {'N', "SobeFotos"}, {'P', "PROMOCAO"}, {'S', "SMS_RECEBE"}, {'T', "TOTEM"},
        {'V', "Valida_Arquivo"}, {'X', "ValidaXML"},
        {'x', "ValidaXML"}, {'j', "Vet_Geral"}, // compared upper-cased
        {'0', ""}, {'1', ""}, {'6', ""}, {'9', ""}, {'O', ""}, {'H', ""}, {'Z', ""}, {' ', ""}, {'?', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screenForMode(c.mode), QString(c.screen)) << QString(c.mode).toStdString();
    // The rows from '2' to 'X' above are these 23 modes, so a mode added to the table without a
    // row here fails on the count.
    EXPECT_EQ(modeTable().size(), 23);
}

TEST(ModeTable, BatchModesTheSchedulerAndTheAutomaticInvoiceCheckAndReportAreUnattended)
{
    // The second character decides, whatever the store: "A4" and "A41" count alike. Modes X and K
    // need a third character A as well: "AXA" and "BKAx" count, "AX" and "AXB" do not.
    for (const char* command : {"A4", "A41", "b8", "AB", "AC", "Ac0", "AF", "AG", "AL", "AM", "AXA", "ZXA", "A4R", "AKA", "BKAx"})
        EXPECT_TRUE(isUnattendedCommand(command)) << command;
    // The automatic option is read as typed: a lower-case mode letter or option is interactive.
    for (const char* command : {"", "A", "A3", "AX", "AXa", "AxA", "ZxA", "AXB", "AK", "AkA", "AKa", "AKB", "AT", "A0", "A?"})
        EXPECT_FALSE(isUnattendedCommand(command)) << command;
}

TEST(BuiltInConnections, TheSecondServerTextReplacesTheProductsTextOnlyWhenSet)
{
    CnStringProdutos = "Server=primeiro;Database=faunoradb2;";
    qunsetenv("FAUNORA_CNSTRING_PRODUTOS2");
    useSecondServerCnStringProdutos();
    EXPECT_EQ(CnStringProdutos, "Server=primeiro;Database=faunoradb2;") << "unset: start-up's text stays";
    // The blanks at both ends are part of the case: the text is expected trimmed.
    qputenv("FAUNORA_CNSTRING_PRODUTOS2", " Server=segundo;Database=faunoradb2;Password=x; ");
    useSecondServerCnStringProdutos();
    EXPECT_EQ(CnStringProdutos, "Server=segundo;Database=faunoradb2;Password=x;");
    qunsetenv("FAUNORA_CNSTRING_PRODUTOS2");
    // A plain TEST has no fixture to clean up after it, so the changed global is put back here.
    resetProcessContext();
}

// The seeded chain plus the rows, variables and screens that a whole start-up reads. A test that
// needs another state changes it after SetUp and before start().
class StartupTest : public StoreChainTest {
protected:
    void SetUp() override
    {
        StoreChainTest::SetUp();
        // A skip in the base class returns only from the base SetUp; without this check the
        // inserts would run with no test database.
        if (IsSkipped())
            return;
        // The program's own version, which the menu titles show as 5.1.971, so no update offer
        // interrupts the start.
        execProdutos("INSERT INTO versao (Major, Minor, Revision) VALUES (5, 1, 971)");
        // The inactive row comes first here and in apiGoogleKey, so a read that ignored ativo and
        // took the first row would give the old value.
        execProdutos("INSERT INTO urlSMS (url, ativo) VALUES ('http://127.0.0.1:9/velho?m=<MSG>', 0), "
                     "('http://127.0.0.1:9/sms?f=<CELULAR>&m=<MSG>', 1)");
        execProdutos("INSERT INTO apiGoogleKey (apikey, ativo) VALUES ('chave-velha', 0), ('chave-ativa', 1)");
        qputenv("FAUNORA_CNSTRING_PRODUTOS", testCnStringProdutos().toUtf8());
        qputenv("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes().toUtf8());
        // Set to empty rather than left unset: an empty address fetches nothing, so the two
        // connection texts above stay in force.
        qputenv("FAUNORA_REMOTE_CONFIG_URL", "");
        setProgramFolderForTests(m_home.path());
        for (const RunMode& m : modeTable())
            registerProbeScreen(m.screen);
        // The menu and the chooser are the real screens, unlike the mode screens, which are
        // probes.
        registerStartupScreens();
    }
    // GoogleTest calls this after a skipped SetUp too, so each step has to work when nothing was
    // set.
    void TearDown() override
    {
        setCommandForTests(QString());
        setProgramFolderForTests(QString());
        qunsetenv("FAUNORA_CNSTRING_PRODUTOS");
        qunsetenv("FAUNORA_CNSTRING_CLIENTES");
        qunsetenv("FAUNORA_REMOTE_CONFIG_URL");
        StoreChainTest::TearDown();
    }

    // Runs start-up under the command line; true when a window was opened.
    bool start(const QString& command)
    {
        // A test may start several times; without the reset the store of one start would still
        // stand in the next, for example when the command line is empty and numLoja must be 0.
        resetProcessContext();
        setCommandForTests(command);
        return Main();
    }

    // Drives the store chooser: types the text and presses "ACESSAR" (or "SAIR" when text is null).
    void chooseInChooser(const QString& text)
    {
        // Only stored here; it runs when start() shows the modal chooser, hence the copy of the
        // text. Call this before start(), or ShowRecorder lets the chooser really open. A null
        // text means leaving, while an empty one would be typed in.
        recorder.driveModal = [text](QWidget* chooser) {
            if (text.isNull()) {
                chooser->findChild<QPushButton*>("Command6")->click();
                return;
            }
            chooser->findChild<QComboBox*>("Combo1")->setEditText(text);
            chooser->findChild<QPushButton*>("cmd_Entrar")->click();
        };
    }

    TempProgramFolder m_home;
};

TEST_F(StartupTest, LetterAndModeOpenTheModeScreenForTheStore)
{
    EXPECT_TRUE(start("A3"));
    EXPECT_EQ(recorder.shows, QStringList{"CONSULTA"});
    EXPECT_EQ(numLoja, 1);
    EXPECT_EQ(lojaSelecionada, 1);
    EXPECT_EQ(nomeLive, "LJ01 CENTRO");
    EXPECT_EQ(letraLoja, "A");
    EXPECT_EQ(urlSMS.toString(), "http://127.0.0.1:9/sms?f=<CELULAR>&m=<MSG>");
    EXPECT_EQ(apiGoogleKey.toString(), "chave-ativa");
    EXPECT_EQ(CnStringProdutos, testCnStringProdutos());
    EXPECT_EQ(CnStringClientes, testCnStringClientes());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    for (const QString& folder : workingFolders())
        EXPECT_TRUE(QDir(m_home.path()).exists(folder)) << folder.toStdString();
}

TEST_F(StartupTest, EveryModeOpensItsScreenAndOtherCharactersNothing)
{
    for (const RunMode& m : modeTable()) {
        // The recorder adds to its list, so it is emptied before each start to compare one screen
        // at a time.
        recorder.shows.clear();
        EXPECT_TRUE(start(QStringLiteral("B") + m.mode));
        EXPECT_EQ(recorder.shows, QStringList{m.screen}) << m.screen.toStdString();
    }
    // Start-up marks the run unattended (or not) from its command line.
    start("B4");
    EXPECT_TRUE(isUnattended());
    start("B3");
    EXPECT_FALSE(isUnattended());
    for (const char* command : {"A0", "A1", "A6", "AO", "A#", "B9xyz"}) {
        recorder.shows.clear();
        // Main() also returns false when the run is being ended. Here there is just nothing to
        // open, and endRun tells the two apart. In "B9xyz" the 9 is no mode, and the characters
        // after it do not help.
        EXPECT_FALSE(start(command)) << command;
        EXPECT_TRUE(recorder.shows.isEmpty()) << command;
        EXPECT_FALSE(endRun.ended());
    }
}

TEST_F(StartupTest, ShortCommandLinesOpenTheFloatingMenu)
{
    EXPECT_TRUE(start(""));
    EXPECT_EQ(recorder.shows, QStringList{"COLETOR_MENU_LOJA"});
    EXPECT_EQ(numLoja, 0);
    EXPECT_EQ(nomeLive, "");

    recorder.shows.clear();
    // A letter alone sets the store but names no mode, so the menu opens with that store.
    EXPECT_TRUE(start("b"));
    EXPECT_EQ(recorder.shows, QStringList{"COLETOR_MENU_LOJA"});
    EXPECT_EQ(numLoja, 2);
    EXPECT_EQ(letraLoja, "B");
    auto* menu = qobject_cast<COLETOR_MENU_LOJA*>(recorder.lastModeless());
    // The cast gives null for a screen of another class, and the next line needs the real menu.
    ASSERT_NE(menu, nullptr);
    // The list shows nomeLoja, not the nomeLive text "LJ02 JARDIM".
    EXPECT_EQ(menu->findChild<QComboBox*>("Combo1")->currentText(), "JARDIM");
}

TEST_F(StartupTest, LowerCaseLetterFindsTheStore)
{
    EXPECT_TRUE(start("c3"));
    EXPECT_EQ(recorder.shows, QStringList{"CONSULTA"});
    EXPECT_EQ(numLoja, 3);
}

TEST_F(StartupTest, ZAndUnknownLettersGoThroughTheChooser)
{
    chooseInChooser("JARDIM");
    // The chain has no store Z. The mode is kept while the chooser is open: "Z3" still goes on to
    // CONSULTA once JARDIM is chosen.
    EXPECT_TRUE(start("Z3"));
    EXPECT_EQ(recorder.shows, (QStringList{"COLETOR_MENU_LOJA_ESCOLHE!", "CONSULTA"}));
    EXPECT_EQ(numLoja, 2);
    EXPECT_EQ(lojaSelecionada, 2);

    recorder.shows.clear();
    chooseInChooser("ESCRITORIO");
    EXPECT_TRUE(start("Q5"));
    EXPECT_EQ(recorder.shows, (QStringList{"COLETOR_MENU_LOJA_ESCOLHE!", "Form1"}));
    EXPECT_EQ(numLoja, 99);
}

TEST_F(StartupTest, LeavingTheChooserEndsTheRunWithNoScreen)
{
    // The null text presses "SAIR".
    chooseInChooser(QString());
    EXPECT_FALSE(start("Q3"));
    EXPECT_TRUE(endRun.ended());
    EXPECT_EQ(recorder.shows, QStringList{"COLETOR_MENU_LOJA_ESCOLHE!"});
}

TEST_F(StartupTest, MissingTemplateKeyAndVersionRowsAreEmptyValues)
{
    truncateTables({"faunoradb2.versao", "faunoradb2.urlSMS", "faunoradb2.apiGoogleKey"});
    // A row that exists but is inactive counts as no row.
    execProdutos("INSERT INTO urlSMS (url, ativo) VALUES ('http://127.0.0.1:9/inativo', 0)");
    EXPECT_TRUE(start("A3"));
    EXPECT_EQ(recorder.shows, QStringList{"CONSULTA"});
    EXPECT_EQ(urlSMS.toString(), "");
    EXPECT_EQ(apiGoogleKey.toString(), "");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(StartupTest, LetterReadBackByIdlojaKeepsThePreviousLetterWhenMissing)
{
    // The store's idloja differs from its number: the letter is not found and stays as it was.
    execProdutos("UPDATE nomeLoja SET idloja = 41 WHERE numLoja = 1");
    // Done step by step, because start() would reset the letter set here. "A" gives numLoja 1, but
    // after the update no row has idloja 1, so "Q" stays.
    resetProcessContext();
    letraLoja = "Q";
    setCommandForTests("A3");
    CnStringProdutos = testCnStringProdutos();
    readStartupContext("A3");
    EXPECT_EQ(numLoja, 1);
    EXPECT_EQ(letraLoja, "Q");
}

TEST_F(StartupTest, AnUnknownLetterReadsTheLetterBackByTheStoreNumberItHad)
{
    // No store has the letter: the number stays, and the letter is read back by it.
    resetProcessContext();
    // No row has the letter K, so 2 stays, and the row with idloja 2 gives "B".
    numLoja = 2;
    letraLoja = "Q";
    CnStringProdutos = testCnStringProdutos();
    const StartupReads reads = readStartupContext("K3");
    EXPECT_EQ(numLoja, 2);
    EXPECT_EQ(letraLoja, "B");
    // The globals now name a real store, so this flag is what tells that the typed letter was not
    // found.
    EXPECT_FALSE(reads.storeOfTypedLetter);
    ASSERT_TRUE(reads.recordedVersion);
}

TEST_F(StartupTest, TheRemoteFilesConnectionTextsServeTheWholeStartUp)
{
    // The built-in texts lead nowhere; the file on the web host names the test server.
    const QByteArray nowhere = "Driver={x};Server=127.0.0.1;Port=9;Database=faunoradb%1;User=u;Password=p;Option=3;";
    // arg() fills in the number of each database, giving faunoradb2 here and faunoradb4 below.
    qputenv("FAUNORA_CNSTRING_PRODUTOS", QString(nowhere).arg(2).toUtf8());
    qputenv("FAUNORA_CNSTRING_CLIENTES", QString(nowhere).arg(4).toUtf8());
    HttpStub web;
    web.respond(200, QStringLiteral("CnStringProdutos = \"%1\"|\r\nCnStringClientes = \"%2\"|\r\n")
                         .arg(testCnStringProdutos(), testCnStringClientes())
                         .toUtf8());
    qputenv("FAUNORA_REMOTE_CONFIG_URL", web.url("/bichomundo.txt").toUtf8());
    // Succeeds only if the file is read before the first query, since a query with the texts set
    // above would fail.
    EXPECT_TRUE(start("A3"));
    EXPECT_EQ(recorder.shows, QStringList{"CONSULTA"});
    EXPECT_EQ(numLoja, 1);
    EXPECT_EQ(CnStringProdutos, testCnStringProdutos());
    EXPECT_EQ(CnStringClientes, testCnStringClientes());
}

TEST_F(StartupTest, AnUnknownDatabaseStopsStartUpWithTheError)
{
    qputenv("FAUNORA_CNSTRING_PRODUTOS", "Driver={x};Server=127.0.0.1;Port=9;Database=faunoradb2;User=u;Password=p;Option=3;");
    // The error leaves Main() as an exception, before any screen is shown.
    EXPECT_ANY_THROW(start("A3"));
    EXPECT_TRUE(recorder.shows.isEmpty());
}

TEST_F(StartupTest, NoToTheUpdateOfferEndsTheRunBeforeAnyWindow)
{
    truncateTables({"faunoradb2.versao"});
    // Newer than 5.1.971 by its minor number, although its revision is lower.
    execProdutos("INSERT INTO versao (Major, Minor, Revision) VALUES (5, 2, 0)");
    // Given beforehand, because the question comes up inside start().
    ui.answerMsgBox(vbNo);
    EXPECT_FALSE(start("A3"));
    EXPECT_TRUE(endRun.ended());
    EXPECT_TRUE(recorder.shows.isEmpty());
    EXPECT_EQ(ui.prompts(), QStringList{"Nova versão Disponivel.\r\nDeseja atualizar Agora?"});
}

TEST_F(StartupTest, TheErpsFirebirdFileComesFromItsSetting)
{
    EXPECT_TRUE(start("A4"));
    EXPECT_EQ(caminhoBancoERP, "");
    qputenv("FAUNORA_ERP_FDB", " /dados/erp/ERP.FDB ");
    EXPECT_TRUE(start("A4"));
    // TearDown does not know this variable, so it is removed here, before the check.
    qunsetenv("FAUNORA_ERP_FDB");
    EXPECT_EQ(caminhoBancoERP, "/dados/erp/ERP.FDB");
}
