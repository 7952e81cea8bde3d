// The invoice check screen as a buyer uses it: the list runs started by their buttons, the recording
// switch, the decision between approval and review with the buyers' text message, the move of each
// file, and the grid's double-click; a person's run whose lock went while it asked, beside the
// unattended run of the real executable.
#include "HoverText.h"
#include "InvoiceScreenTest.h"
#include "Vezes.h"
#include "core/Version.h"
#include "platform/NamedLock.h"
#include "receiving/VezDaConferencia.h"
#include "support/ProgramRun.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>

#include <functional>
#include <optional>
#include <thread>
#include <utility>

using namespace faunora;
using namespace faunora::test;

namespace {

class InvoiceScreen : public InvoiceScreenTest {};

TEST_F(InvoiceScreen, OpensOnTheIncomingFolderWithItsSwitches)
{
    nota("b.xml", aprovada());
    nota("A.XML", aprovada());
    nota("leia-me.txt", QByteArray("x"));
    gravaArquivo(home.filePath("nfe/Processado/velha.xml"), "x");
    ValidaXML* t = abre();
    EXPECT_EQ(t->windowTitle(), "VALIDA XML - Versão: " + QString::fromLatin1("%1.%2.%3").arg(FAUNORA_VERSION_MAJOR)
                                                              .arg(FAUNORA_VERSION_MINOR).arg(FAUNORA_VERSION_REVISION));
    EXPECT_EQ(lista(), QStringList({"A.XML", "b.xml"})) << "only the folder's own XML files";
    EXPECT_FALSE(child<QCheckBox>(t, "CHK_NOTIFICA")->isChecked());
    EXPECT_EQ(child<QCheckBox>(t, "CHK_NOTIFICA")->toolTip(), "NOTIFICA ERRO POR SMS?");
    EXPECT_TRUE(child<QCheckBox>(t, "CHK_PEDIDO")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(t, "CHK_PISCOFINS")->isChecked());
    EXPECT_EQ(t->grade().rows(), 1);
    EXPECT_EQ(t->findChild<QTableView*>("Flex1")->model()->headerData(43, Qt::Horizontal).toString(), "COFINS_CST");
}

TEST_F(InvoiceScreen, ListRunAnsweredNoChangesNothing)
{
    nota("a.xml", aprovada());
    abre();
    clica("cmdLista");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Processar todas as notas? Isso vai demorar... ");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(tela->grade().rows(), 1);
    EXPECT_EQ(lista(), QStringList({"a.xml"}));
}

TEST_F(InvoiceScreen, WithoutRecordingTheGridGathersEveryInvoiceAndNothingMoves)
{
    nota("1.xml", aprovada("1"));
    nota("2.xml", comDiferenca("2"));
    nota("3.xml", aprovada("3"));
    abre();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(ui.prompts().size(), 1) << ui.prompts().join(" | ").toStdString();
    ASSERT_EQ(tela->grade().rows(), 4);
    EXPECT_EQ(tela->grade().text(1, kNumeroNota), "1");
    EXPECT_EQ(tela->grade().text(3, kNumeroNota), "3");
    EXPECT_EQ(tela->grade().text(2, kCustoNota), "11,00") << "each invoice's rows were checked";
    EXPECT_EQ(tela->contagem().preMaior, 0) << "the counts are the last invoice's";
    EXPECT_EQ(lista(), QStringList({"1.xml", "2.xml", "3.xml"}));
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(gateway.requestCount(), 0);
}

TEST_F(InvoiceScreen, ApprovedInvoiceIsRecordedDeliversItsOrderAndMoves)
{
    nota("aprovada.xml", aprovada());
    abre();
    marca("CHK_NOTIFICA");
    ASSERT_TRUE(child<QCheckBox>(tela.get(), "CHK_NOTIFICA")->isChecked());
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(ui.prompts(), QStringList({"Processar todas as notas? Isso vai demorar... ",
                                         "Deseja Mover Arquivo para a Pasta Processado?"}));
    EXPECT_EQ(gravadas(), QStringList({"1|1001|Aprovada Automatica"}));
    EXPECT_EQ(rowsProdutos("SELECT entregue, numeroNotaRecebida FROM TelaPedido WHERE id = ?", {linhaPedido}),
              QStringList({"24|1001"}));
    EXPECT_EQ(gateway.requestCount(), 0);
    EXPECT_EQ(processados(), QStringList({"aprovada.xml"}));
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(tela->grade().rows(), 2) << "the grid shows the invoice read last";
}

TEST_F(InvoiceScreen, DifferencesAreRecordedForReviewAndSentToBothBuyers)
{
    nota("cara.xml", comDiferenca());
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|1002|ComErros - Aguardando Analise"}));
    const QString aviso = "DISTRIBUID 1002\r\nPreMaior 1\r\nhttp://web.test/nf.php?id=1";
    ASSERT_EQ(ui.msgBoxes().size(), 3) << ui.prompts().join(" | ").toStdString();
    // The file leaves the folder with its record, before the notice waits on the gateway.
    EXPECT_EQ(ui.msgBoxes()[1].prompt, "Deseja Mover Arquivo para a Pasta Processado?");
    EXPECT_EQ(ui.msgBoxes()[2].prompt, aviso + "\n\r\n\rEnvia SMS?");
    EXPECT_EQ(ui.msgBoxes()[2].title, "Incosistencias");
    EXPECT_EQ(ui.msgBoxes()[2].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(mensagens(), QStringList({"11911110001: " + aviso, "11922220002: " + aviso}));
    EXPECT_EQ(processados(), QStringList({"cara.xml"}));
    EXPECT_EQ(valor("SELECT entregue FROM TelaPedido WHERE id = ?", {linhaPedido}).toDouble(), 0)
        << "an invoice under review delivers nothing";
}

TEST_F(InvoiceScreen, NoToTheTextMessageStillRecordsAndMoves)
{
    nota("cara.xml", comDiferenca());
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    ui.answerMsgBox(vbYes); // move it
    ui.answerMsgBox(vbNo);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|1002|ComErros - Aguardando Analise"}));
    EXPECT_EQ(gateway.requestCount(), 0);
    EXPECT_EQ(processados(), QStringList({"cara.xml"}));
}

TEST_F(InvoiceScreen, AFailedTextMessageIsSaidAndTheMoveGoesOn)
{
    gateway.respond(500, "fora do ar");
    nota("cara.xml", comDiferenca());
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gateway.requestCount(), 2);
    const QStringList prompts = ui.prompts();
    ASSERT_EQ(prompts.size(), 4) << prompts.join(" | ").toStdString();
    EXPECT_EQ(prompts[1], "Deseja Mover Arquivo para a Pasta Processado?");
    EXPECT_TRUE(prompts[3].startsWith("O aviso da nota 1002 não foi enviado por SMS:")) << prompts[3].toStdString();
    EXPECT_TRUE(prompts[3].contains("11911110001") && prompts[3].contains("11922220002"));
    EXPECT_EQ(processados(), QStringList({"cara.xml"}));
}

// A gateway that answers too late may have sent the notice: the buyers are told to check before sending it again.
TEST_F(InvoiceScreen, ATextMessageTheGatewayDidNotConfirmIsSaidToPerhapsHaveGone)
{
    HttpStubReply tarde;
    tarde.delayMs = 2500;
    gateway.respond(tarde);
    qputenv("FAUNORA_SMS_TIMEOUT", "1");
    nota("cara.xml", comDiferenca());
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    const QStringList prompts = ui.prompts();
    ASSERT_EQ(prompts.size(), 4) << prompts.join(" | ").toStdString();
    EXPECT_TRUE(prompts[3].startsWith("O aviso da nota 1002 não foi confirmado por SMS (confirme com o comprador"))
        << prompts[3].toStdString();
    EXPECT_TRUE(prompts[3].contains("Comprador 1 (11911110001): o servidor de mensagens não confirmou o envio"))
        << prompts[3].toStdString();
    EXPECT_EQ(processados(), QStringList({"cara.xml"}));
}

// Which differences hold approval back: the order check does not; an item the catalogue lacks does.
TEST_F(InvoiceScreen, OnlyOrderDifferencesAreApprovedAndAMissingProductIsReviewed)
{
    Nfe maisQuePedido = aprovada("2001");
    maisQuePedido.itens[0].qCom = "5";
    maisQuePedido.itens[0].vProd = "300.00";
    Nfe semCadastro = aprovada("2002");
    semCadastro.itens << itemDe("NAO-CADASTRADO");
    nota("1.xml", maisQuePedido);
    nota("2.xml", semCadastro);
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|2001|Aprovada Automatica", "2|2002|ComErros - Aguardando Analise",
                                       "2|2002|ComErros - Aguardando Analise"}));
    EXPECT_EQ(mensagens().value(0), "11911110001: DISTRIBUID 2002\r\nCadastro 1\r\nPedido 1\r\nhttp://web.test/nf.php?id=2");
    EXPECT_EQ(processados(), QStringList({"1.xml", "2.xml"}));
}

// An invoice of a supplier whose CNPJ has letters (and so its access key) showed an empty grid and
// stayed in the folder: it is read and checked as any other, its products found by that CNPJ.
TEST_F(InvoiceScreen, AnInvoiceOfACnpjWithLettersFillsTheGridAsAnyOther)
{
    execProdutos("UPDATE produtos SET cnpj_fornecedor = '12ABC345000188'");
    Nfe reemitida = aprovada("7004");
    reemitida.emitCnpj = "12ABC345000188";
    reemitida.chave = "NFe35261212ABC345000188550010000070041401130047";
    nota("7004.xml", reemitida);
    abre();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(ui.prompts(), QStringList({"Processar todas as notas? Isso vai demorar... "})) << "nothing left unread";
    ASSERT_EQ(tela->grade().rows(), 2);
    EXPECT_EQ(tela->findChild<QTableView*>("Flex1")->model()->rowCount(), 1) << "the item shown";
    EXPECT_EQ(tela->grade().text(1, kCodLive), "1") << "the supplier's product, found by its CNPJ";
    EXPECT_EQ(tela->grade().text(1, kQtdNota), "24");
    EXPECT_EQ(tela->grade().text(1, kPedido), "24");
    EXPECT_EQ(tela->grade().text(1, kOrigemCnpj), "12ABC345000188");
    EXPECT_EQ(tela->grade().text(1, kChave), reemitida.chave);
    EXPECT_EQ(tela->findChild<QLabel*>("LBL_CNPJ")->text(), "12ABC345000188");
    EXPECT_EQ(tela->contagem(), ContagemNota{});
}

// One product over many items was compared item by item with its order line: 150 items of 24 against
// an order of 24 passed unmarked and the line took 24. The items count together: the product is
// marked on each item and counted once, and the line takes all 3,600 (an order's difference alone
// holds no approval back, as for one item of 3,600). An order split exactly is approved with no mark
// and its line delivered once, with the whole.
TEST_F(InvoiceScreen, TheItemsOfAProductAreComparedWithItsOrderTogether)
{
    Nfe demais = aprovada("8001");
    demais.itens = QList<ItemNfe>(150, demais.itens[0]); // 4 boxes of 6 each
    nota("8001.xml", demais);
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    ASSERT_EQ(tela->grade().rows(), 151);
    EXPECT_EQ(tela->contagem().pedido, 1);
    for (int r : {1, 75, 150}) {
        EXPECT_EQ(tela->grade().text(r, kPedido), "24") << r;
        EXPECT_EQ(tela->grade().look(r, kQtdNota).fundo, cor_nota::freteOuPedido) << r;
    }
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*), SUM(qtdNota), MIN(status) FROM nfeRecebida"),
              QStringList({"150|3600|Aprovada Automatica"}));
    EXPECT_EQ(rowsProdutos("SELECT entregue, numeroNotaRecebida FROM TelaPedido WHERE id = ?", {linhaPedido}),
              QStringList({"3600|8001"}));

    const int outraLinha = pedido(1, 24);
    ItemNfe duasCaixas = aprovada().itens[0];
    duasCaixas.qCom = "2";
    duasCaixas.vProd = "120.00";
    Nfe exata = aprovada("8002");
    exata.itens = {duasCaixas, duasCaixas};
    nota("8002.xml", exata);
    tela.reset();
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    ASSERT_EQ(tela->grade().rows(), 3);
    EXPECT_EQ(tela->contagem(), ContagemNota{});
    EXPECT_FALSE(tela->grade().look(1, kQtdNota).fundo.isValid());
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, status, qtdNota + 0, qtdPedido + 0 FROM nfeRecebida WHERE numeroNota = '8002'"),
              QStringList(2, "8002|Aprovada Automatica|12|24"));
    EXPECT_EQ(rowsProdutos("SELECT entregue + 0, numeroNotaRecebida FROM TelaPedido WHERE id = ?", {outraLinha}),
              QStringList({"24|8002"}));
    EXPECT_EQ(gateway.requestCount(), 0);
}

TEST_F(InvoiceScreen, EachFileIsReadOnceARefusedOneStaysAndIsSaidOnce)
{
    nota("1-quebrada.xml", QByteArray("<nfeProc><NFe>"));
    Nfe numeroRuim = aprovada("3002");
    numeroRuim.itens[0].ipiGrupo = "IPINT";
    numeroRuim.itens[0].ipiCst = "5O";
    nota("2-cst.xml", numeroRuim);
    nota("3-boa.xml", aprovada("3003"));
    nota("4-boa.xml", aprovada("3004"));
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    const QStringList prompts = ui.prompts();
    EXPECT_EQ(prompts.filter("1-quebrada.xml").size(), 1) << prompts.join(" | ").toStdString();
    EXPECT_EQ(prompts.filter("2-cst.xml: A nota não foi gravada: na linha 1, IPI_CST: não é um número.").size(), 1)
        << prompts.join(" | ").toStdString();
    EXPECT_EQ(gravadas(), QStringList({"1|3003|Aprovada Automatica", "2|3004|Aprovada Automatica"}));
    EXPECT_EQ(lista(), QStringList({"1-quebrada.xml", "2-cst.xml"}));
    EXPECT_EQ(processados(), QStringList({"3-boa.xml", "4-boa.xml"}));
}

TEST_F(InvoiceScreen, AnInvoiceThatIsNotCheckedIsMovedWithoutARow)
{
    qputenv("FAUNORA_NFE_SKIP_ISSUER_ROOT_1", "12345678");
    nota("propria.xml", aprovada());
    abre();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(processados(), QStringList({"propria.xml"})) << "moved whatever the recording switch";
    EXPECT_EQ(tela->grade().rows(), 1);
    EXPECT_EQ(tela->findChild<QLabel*>("lbl_NUM")->text(), "1001");
}

// Each record is about its own invoice: an NFC-e without addressee read after another store's invoice
// takes neither that store's name nor its order, and read first not the screen's captions.
TEST_F(InvoiceScreen, AnInvoiceWithoutAddresseeIsRecordedWithoutOneAndMatchesNoStoresOrder)
{
    pedido(1, 24, "LJ03 NORTE");
    Nfe norte = comDiferenca("6001");
    norte.destCnpj = "11222333000363";
    norte.destNome = "FAUNORA PET NORTE";
    nota("1-norte.xml", norte);
    nota("2-nfce.xml", semDestinatario(nfeXml(aprovada("6002"))));
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    const QString colunas = "SELECT numeroNota, Destino, DestinoCNPJ, qtdPedido, status FROM nfeRecebida ORDER BY idnfeRecebida";
    EXPECT_EQ(rowsProdutos(colunas), QStringList({"6001|FAUNORA PET NORTE|11222333000363|24|ComErros - Aguardando Analise",
                                                  "6002|||0|Aprovada Automatica"}));
    EXPECT_EQ(rowsProdutos("SELECT id, entregue FROM TelaPedido WHERE entregue <> 0"), QStringList())
        << "no store's order line was delivered by the NFC-e";
    EXPECT_EQ(tela->findChild<QLabel*>("lbl_dest_cnpj")->text(), "");
    EXPECT_EQ(tela->grade().text(1, kPedido), "0");

    // Read first on a screen just opened (as the unattended run does): not the design captions either.
    tela.reset();
    nota("3-nfce.xml", semDestinatario(nfeXml(aprovada("6003"))));
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(rowsProdutos(colunas).value(2), "6003|||0|Aprovada Automatica");
}

// An event, a status reply: well-formed, but no invoice. They stay in the folder without a row, and the
// run names them at its end and in the run log.
TEST_F(InvoiceScreen, FilesThatAreNoInvoiceStayAndTheRunNamesThem)
{
    nota("1-evento.xml", QByteArray("<procEventoNFe><evento><infEvento Id=\"ID1101113526\"><chNFe>3526</chNFe>"
                                    "</infEvento></evento></procEventoNFe>"));
    nota("2-boa.xml", aprovada());
    nota("3-status.xml", QByteArray("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|1001|Aprovada Automatica"}));
    EXPECT_EQ(processados(), QStringList({"2-boa.xml"}));
    EXPECT_EQ(lista(), QStringList({"1-evento.xml", "3-status.xml"}));
    EXPECT_EQ(ui.lastPrompt(), "Arquivos não processados (ficaram na pasta):\r\n1-evento.xml: não é uma NF-e\r\n"
                               "3-status.xml: não é uma NF-e");
    for (const char* nome : {"1-evento.xml: não é uma NF-e", "3-status.xml: não é uma NF-e"})
        EXPECT_TRUE(registro().contains(QString::fromUtf8(nome))) << registro().toStdString();

    // Read alone, it is said at once.
    ui.clear();
    auto* arquivos = tela->findChild<QListWidget*>("File1");
    clique(arquivos->viewport(), arquivos->visualItemRect(arquivos->item(1)).center());
    clica("cmd_proximo");
    EXPECT_EQ(ui.prompts(), QStringList({"Arquivos não processados (ficaram na pasta):\r\n3-status.xml: não é uma NF-e"}));
    EXPECT_EQ(lista(), QStringList({"1-evento.xml", "3-status.xml"}));
}

// Staff read why the move failed in Portuguese, among the files the run left (the buyer's "PROCESSADO"
// says it in its own box); the system's own text goes to the run log.
TEST_F(InvoiceScreen, AMoveThatFailsSaysWhyInPortuguese)
{
    nota("aprovada.xml", aprovada());
    QDir().mkpath(home.filePath("nfe/Processado/aprovada.xml")); // a folder holds the file's name there
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(ui.lastPrompt(), "Arquivos não processados (ficaram na pasta):\r\naprovada.xml: Não foi possível copiar "
                               "aprovada.xml para " + QDir::toNativeSeparators(home.filePath("nfe/Processado"))
                                   + ": o nome é de uma pasta.");
    EXPECT_EQ(ui.prompts().filter("aprovada.xml").size(), 1) << ui.prompts().join(" | ").toStdString();
    EXPECT_TRUE(registro().contains(home.filePath("nfe/Processado/aprovada.xml") + ": ")) << registro().toStdString();
    EXPECT_EQ(lista(), QStringList({"aprovada.xml"})) << "the file stays where it was";
    EXPECT_EQ(gravadas(), QStringList({"1|1001|Aprovada Automatica"}));

    ui.clear();
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    ui.answerMsgBox(vbYes); // move it
    clica("CMD_PROCESSADO");
    const QList<MsgBoxCall> caixas = ui.msgBoxes();
    const auto mover = std::find_if(caixas.cbegin(), caixas.cend(), [](const MsgBoxCall& c) { return c.title == "Mover Arquivo"; });
    ASSERT_NE(mover, caixas.cend()) << ui.prompts().join(" | ").toStdString();
    EXPECT_TRUE(mover->prompt.startsWith("Não foi possível copiar aprovada.xml para ")) << mover->prompt.toStdString();
}

// While another computer's run (or the scheduler's) checks the folder, a run that would record is told
// and reads nothing; reading without recording needs no turn; once the other run ends, the check runs.
TEST_F(InvoiceScreen, WhileAnotherRunChecksTheFolderARunThatRecordsIsToldAndReadsNothing)
{
    nota("1.xml", aprovada());
    CentralDb outroComputador(testCnStringProdutos());
    auto outraConferencia = NamedLock::tryTake(outroComputador, kVezDaConferencia, "Outra conferência");
    ASSERT_TRUE(outraConferencia);
    abre();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(tela->grade().rows(), 2) << "read, without recording";

    marca("CHK_NOTIFICA");
    for (const char* botao : {"cmdLista", "cmd_umDeCada"}) {
        ui.clear();
        ui.answerMsgBox(vbYes);
        clica(botao);
        ASSERT_FALSE(ui.msgBoxes().isEmpty()) << botao;
        EXPECT_EQ(ui.msgBoxes().last().prompt, kOutraConferencia) << botao;
        EXPECT_EQ(ui.msgBoxes().last().title, "Conferência em andamento");
    }
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(lista(), QStringList({"1.xml"}));

    outraConferencia.reset();
    ui.clear();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|1001|Aprovada Automatica"}));
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_TRUE(NamedLock::tryTake(outroComputador, kVezDaConferencia, "Outra conferência")) << "the run gave its turn back";
}

// A person's run whose turn went with its connection (a restart, the server's idle time-out, a kill)
// while the gateway took its time over a notice: the screen says so, the invoice after it is neither
// recorded nor moved, and the next run records it, once.
TEST_F(InvoiceScreen, ARunWhoseTurnIsLostStopsAndThePersonIsTold)
{
    nota("1.xml", comDiferenca("1002"));
    nota("2.xml", comDiferenca("1003"));
    HttpStubReply lento;
    lento.delayMs = 1500;
    gateway.enqueue(lento);
    bool terminada = false;
    std::thread outraConexao(
        [&] { terminada = gateway.waitForRequests(1, 10000) && endSessionHoldingLock(kVezDaConferencia); });
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    outraConexao.join();
    ASSERT_TRUE(terminada);
    const QString perdida = "Conferência de NF-e: a trava \"faunora.conferenciaNfe\" desta execução no servidor central "
                            "se perdeu (";
    ASSERT_FALSE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(ui.msgBoxes().last().title, "Operação não concluída");
    EXPECT_TRUE(ui.lastPrompt().contains(perdida)) << ui.lastPrompt().toStdString();
    EXPECT_EQ(registro().count(perdida), 1) << registro().toStdString();
    EXPECT_EQ(gravadas(), QStringList({"1|1002|ComErros - Aguardando Analise"}));
    EXPECT_EQ(gateway.requestCount(), 2);
    EXPECT_EQ(processados(), QStringList({"1.xml"}));
    EXPECT_EQ(lista(), QStringList({"2.xml"}));

    ui.clear();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|1002|ComErros - Aguardando Analise", "2|1003|ComErros - Aguardando Analise"}));
    EXPECT_EQ(gateway.requestCount(), 4);
    EXPECT_TRUE(lista().isEmpty());
}

// Every file a run leaves in the folder is in its closing list with why: one that is not well-formed,
// one nested too deep for a document to be built (1.4 MB, 200,000 levels: refused at once instead of
// hours of parsing), one that is no invoice. The run log names each with its folder.
TEST_F(InvoiceScreen, EveryFileTheRunLeavesIsNamedAtItsEnd)
{
    nota("1-quebrada.xml", QByteArray("<nfeProc><NFe>"));
    nota("2-funda.xml", notaAninhada(200000, aprovada("7002")));
    nota("3-boa.xml", aprovada("7003"));
    nota("4-evento.xml", QByteArray("<procEventoNFe><evento/></procEventoNFe>"));
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|7003|Aprovada Automatica"}));
    EXPECT_EQ(processados(), QStringList({"3-boa.xml"}));
    EXPECT_EQ(lista(), QStringList({"1-quebrada.xml", "2-funda.xml", "4-evento.xml"}));
    const QStringList linhas = ui.lastPrompt().split("\r\n");
    ASSERT_EQ(linhas.size(), 4) << ui.lastPrompt().toStdString();
    EXPECT_EQ(linhas[0], "Arquivos não processados (ficaram na pasta):");
    EXPECT_TRUE(linhas[1].startsWith("1-quebrada.xml: ") && linhas[1].contains("linha 1")) << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], "2-funda.xml: o arquivo tem elementos aninhados demais (mais de 64 níveis) e não foi lido");
    EXPECT_EQ(linhas[3], "4-evento.xml: não é uma NF-e");
    EXPECT_EQ(ui.prompts().filter("1-quebrada.xml").size(), 1) << "said once, at the end";
    const QString pasta = QDir::toNativeSeparators(home.filePath("nfe"));
    for (const QString& linha : linhas.mid(1))
        EXPECT_TRUE(registro().contains("Conferência de NF-e: " + linha + " (o arquivo ficou em " + pasta + ")"))
            << linha.toStdString();

    // Checked again, the two refused are refused again, the deep one within a second.
    ui.clear();
    ui.answerMsgBox(vbYes);
    QElapsedTimer relogio;
    relogio.start();
    clica("cmdLista");
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(ui.lastPrompt().split("\r\n").size(), 4);
    EXPECT_EQ(gravadas().size(), 1);
}

// A run that a failure stops (the server refusing a recording) names the files it left until then,
// and the next run names only its own.
TEST_F(InvoiceScreen, ARunStoppedByAFailureNamesWhatItLeftAndTheNextRunOnlyItsOwn)
{
    nota("1-evento.xml", QByteArray("<procEventoNFe><evento/></procEventoNFe>"));
    nota("2-boa.xml", aprovada());
    execProdutos("CREATE TRIGGER faunoradb2.recusa_nota BEFORE INSERT ON faunoradb2.nfeRecebida FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio'");
    const auto semGatilho = qScopeGuard([] { execProdutos("DROP TRIGGER IF EXISTS faunoradb2.recusa_nota"); });
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(ui.prompts().filter("1-evento.xml: não é uma NF-e").size(), 1) << ui.prompts().join("\n").toStdString();
    EXPECT_TRUE(ui.prompts().filter("disco cheio").size() == 1) << ui.prompts().join("\n").toStdString();
    EXPECT_EQ(lista(), QStringList({"1-evento.xml", "2-boa.xml"}));

    execProdutos("DROP TRIGGER faunoradb2.recusa_nota");
    ui.clear();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|1001|Aprovada Automatica"}));
    EXPECT_EQ(ui.lastPrompt(), "Arquivos não processados (ficaram na pasta):\r\n1-evento.xml: não é uma NF-e");
}

// The list is wide enough for an NF-e file's name (its key), and shows a longer name whole on hover.
TEST_F(InvoiceScreen, TheFileListShowsNamesWhole)
{
    const QString chave = "35261212345678000190550010000070011401130013-nfe.xml";
    const QString longo = "nota-do-fornecedor-com-um-nome-de-arquivo-bem-mais-longo-que-o-de-uma-chave.xml";
    nota(chave, aprovada());
    abre();
    auto* arquivos = tela->findChild<QListWidget*>("File1");
    ASSERT_EQ(lista(), QStringList({chave}));
    EXPECT_GE(arquivos->viewport()->width(), arquivos->visualItemRect(arquivos->item(0)).width());

    tela.reset();
    nota(longo, aprovada());
    abre();
    arquivos = tela->findChild<QListWidget*>("File1");
    ASSERT_EQ(lista(), QStringList({chave, longo}));
    EXPECT_EQ(textoAoPassarOMouse(arquivos, arquivos->visualItemRect(arquivos->item(1)).center()), longo);
}

TEST_F(InvoiceScreen, OneByOneAsksNoMoveAndLeavesTheOrderCheckOff)
{
    nota("1.xml", aprovada("4001"));
    nota("2.xml", aprovada("4002"));
    nota("3.xml", aprovada("4003"));
    abre();
    marca("CHK_NOTIFICA");
    auto* arquivos = tela->findChild<QListWidget*>("File1");
    clique(arquivos->viewport(), arquivos->visualItemRect(arquivos->item(1)).center());
    clica("cmd_umDeCada");
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(" | ").toStdString();
    EXPECT_EQ(gravadas(), QStringList({"1|4002|Aprovada Automatica", "2|4003|Aprovada Automatica"}));
    EXPECT_EQ(lista(), QStringList({"1.xml"}));
    EXPECT_FALSE(child<QCheckBox>(tela.get(), "CHK_PEDIDO")->isChecked());
    EXPECT_EQ(tela->grade().text(1, kPedido), "0,0") << "checked without the orders";

    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(ui.prompts(), QStringList({"Processar todas as notas? Isso vai demorar... "}))
        << "later list runs move without asking";
    EXPECT_TRUE(lista().isEmpty());
}

TEST_F(InvoiceScreen, DoubleClickShowsTheCellAndCopiesIt)
{
    nota("a.xml", aprovada());
    abre();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    ui.clear();
    auto* flex = tela->findChild<QTableView*>("Flex1");
    const QModelIndex celula = flex->model()->index(0, kDescricaoNota);
    flex->scrollTo(celula);
    doubleClickAt(flex->viewport(), flex->visualRect(celula).center());
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "RACAO TESTE 15KG");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbOKOnly);
    EXPECT_EQ(QApplication::clipboard()->text(), "RACAO TESTE 15KG");
}

TEST_F(InvoiceScreen, TheFolderListPicksTheFolderAndAFileAlreadyProcessedStaysThere)
{
    nota("nova.xml", aprovada("5001"));
    gravaArquivo(home.filePath("nfe/Processado/antiga.xml"), nfeXml(aprovada("5000")));
    abre();
    auto* pastas = tela->findChild<QListWidget*>("Dir1");
    ASSERT_EQ(pastas->count(), 3) << "the program folder, nfe and its sub-folder";
    EXPECT_EQ(pastas->item(2)->text().trimmed(), "Processado");
    doubleClickAt(pastas->viewport(), pastas->visualItemRect(pastas->item(2)).center());
    EXPECT_EQ(lista(), QStringList({"antiga.xml"}));
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    EXPECT_EQ(gravadas(), QStringList({"1|5000|Aprovada Automatica"}));
    EXPECT_EQ(lista(), QStringList({"antiga.xml"})) << "moving it onto itself would have lost it";

    pastas = tela->findChild<QListWidget*>("Dir1");
    doubleClickAt(pastas->viewport(), pastas->visualItemRect(pastas->item(1)).center());
    EXPECT_EQ(lista(), QStringList({"nova.xml"}));
}

// Answers as ScriptedUi does; before it answers the first box whose text starts with `texto`, runs
// `enquanto` (what happens elsewhere while the person reads the box).
class PessoaQueDemora : public ScriptedUi {
public:
    PessoaQueDemora(QString texto, std::function<void()> enquanto)
        : m_texto(std::move(texto)), m_enquanto(std::move(enquanto))
    {
    }
    int msgBox(const MsgBoxCall& call) override
    {
        if (m_enquanto && call.prompt.startsWith(m_texto))
            std::exchange(m_enquanto, {})();
        return ScriptedUi::msgBox(call);
    }

private:
    QString m_texto;
    std::function<void()> m_enquanto;
};

// The screen of the test beside the unattended run of the real executable, in one program folder.
class InvoiceScreenBesideARun : public InvoiceScreenTest {
protected:
    void SetUp() override
    {
        InvoiceScreenTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.versao"});
        execProdutos("INSERT INTO versao (Major, Minor, Revision) VALUES (5, 1, 971)");
    }
    // Runs "AXA" to its end; its status, and its run log (its standard error) in `registro`.
    int execucaoAutomatica(QString& registro) const
    {
        QProcessEnvironment ambiente = programRunEnvironment(home.path());
        ambiente.remove("FAUNORA_RUN_LOG");
        QProcess axa;
        axa.setProcessEnvironment(ambiente);
        axa.start(FAUNORA_EXECUTABLE, {"AXA"});
        if (!axa.waitForFinished(60000)) {
            axa.kill();
            axa.waitForFinished();
            return -1;
        }
        registro = QString::fromUtf8(axa.readAllStandardError());
        return axa.exitStatus() == QProcess::NormalExit ? axa.exitCode() : -2;
    }
};

// A buyer opens invoice 7003 from a folder of downloads, recording off, while the store's order line
// for its item is open; then the unattended run records 7001, which delivers that line. "PROCESSADO" on
// 7003 took the line again (both invoices recorded against it, the line naming the later): its
// recording is refused in a box and writes nothing. Opened again, 7003 finds no open line, and
// "PROCESSADO" records it with no order, as it would have had it been read after the run; the line
// stays 7001's.
TEST_F(InvoiceScreenBesideARun, ProcessedOnAFileReadBeforeARunTookItsOrderLineIsRefusedUntilItIsReadAgain)
{
    resetClockForTests(); // the screen and the run of the executable read the open orders on one clock
    execProdutos("UPDATE TelaPedido SET dataPedido = NOW() - INTERVAL 3 DAY");
    const QString baixada = gravaArquivo(home.filePath("baixadas/7003.xml"), nfeXml(aprovada("7003")));
    nota("7001.xml", aprovada("7001"));
    abre();
    escolhas << baixada;
    clica("cmd_Avulso");
    ASSERT_EQ(tela->grade().text(1, kPedido), "24");
    QString registroDaExecucao;
    ASSERT_EQ(execucaoAutomatica(registroDaExecucao), 0) << registroDaExecucao.toStdString();
    const QString linha = "SELECT entregue, numeroNotaRecebida FROM TelaPedido WHERE id = ?";
    ASSERT_EQ(rowsProdutos(linha, {linhaPedido}), QStringList({"24|7001"})) << registroDaExecucao.toStdString();

    ui.clear();
    clica("CMD_PROCESSADO");
    ASSERT_EQ(ui.msgBoxes().size(), 1) << ui.prompts().join(" | ").toStdString();
    EXPECT_EQ(ui.msgBoxes()[0].title, "Nota não gravada");
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "7003.xml: A nota não foi gravada: a linha de pedido " + QString::number(linhaPedido)
                                           + " (item 1) foi entregue pela nota 7001 depois que este arquivo foi lido. Leia o "
                                             "arquivo de novo para conferir o pedido.");
    EXPECT_EQ(gravadas(), QStringList({"1|7001|Aprovada Automatica"}));

    ui.clear();
    escolhas << baixada;
    clica("cmd_Avulso");
    EXPECT_EQ(tela->grade().text(1, kPedido), "0");
    ui.answerMsgBox(vbYes); // move it
    clica("CMD_PROCESSADO");
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, qtdPedido, status FROM nfeRecebida ORDER BY idNFE"),
              QStringList({"7001|24|Aprovada Automatica", "7003|0|Aprovada Automatica"}));
    EXPECT_EQ(rowsProdutos(linha, {linhaPedido}), QStringList({"24|7001"}));
    EXPECT_EQ(processados(), QStringList({"7001.xml", "7003.xml"}));
}

class InvoiceScreenBesideTheUnattendedRun : public InvoiceScreenBesideARun, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        ocioso.reset();
        InvoiceScreenBesideARun::TearDown();
    }
    bool porOciosidade() const { return GetParam(); }

    std::optional<ShortIdleTimeOut> ocioso;
};

// A person's list run has recorded an invoice and asks whether to move its file. Meanwhile the screen's
// server lock goes (the server's idle time-out, or its session killed) and the unattended run starts:
// the invoice is recorded already, so it records nothing, names the file in its log as another check's,
// moves it and ends with 0. The person's "Sim" then finds the file moved: the closing list says so
// (not among files that stayed), the screen's notice of the invoice it recorded goes to the buyers
// once, and the screen says that its lock was lost.
TEST_P(InvoiceScreenBesideTheUnattendedRun, ARunStartedWhileTheScreenAsksToMoveDoesNotRecordItsInvoiceAgain)
{
    nota("7001.xml", comDiferenca("7001"));
    if (porOciosidade())
        ocioso.emplace(5); // the screen's sessions are new ones, with the short time-out
    abre();
    marca("CHK_NOTIFICA");
    int status = -3;
    QString registroDaExecucao;
    PessoaQueDemora pessoa("Deseja Mover Arquivo", [&] {
        EXPECT_TRUE(porOciosidade() ? esperaTravaLivre(kVezDaConferencia) : endSessionHoldingLock(kVezDaConferencia));
        status = execucaoAutomatica(registroDaExecucao);
    });
    for (int i = 0; i < 3; ++i)
        pessoa.answerMsgBox(vbYes); // the list run, the move, the text message
    clica("cmdLista");

    EXPECT_EQ(status, 0) << registroDaExecucao.toStdString();
    EXPECT_TRUE(registroDaExecucao.contains("Conferência de NF-e: 7001.xml: A nota não foi gravada de novo: a chave "
                                            + comDiferenca("7001").chave
                                            + " já foi gravada por outra conferência em 15/03/2026 10:00:00. (arquivo "
                                              "tratado como processado)"))
        << registroDaExecucao.toStdString();
    EXPECT_EQ(gravadas(), QStringList({"1|7001|ComErros - Aguardando Analise"}));
    EXPECT_EQ(gateway.requestCount(), 2) << "the screen's notice, once";
    EXPECT_EQ(processados(), QStringList({"7001.xml"}));
    EXPECT_TRUE(lista().isEmpty());

    const QList<MsgBoxCall>& caixas = pessoa.msgBoxes();
    ASSERT_EQ(caixas.size(), 5) << pessoa.prompts().join(" | ").toStdString();
    EXPECT_TRUE(caixas[2].prompt.endsWith("Envia SMS?"));
    EXPECT_EQ(caixas[3].prompt, "Arquivos tratados por outra conferência:\r\n7001.xml: a nota foi gravada por esta "
                                "conferência, mas outra conferência já tinha movido o arquivo para NFE\\Processado");
    const QString perdida = "Conferência de NF-e: a trava \"faunora.conferenciaNfe\" desta execução no servidor central "
                            "se perdeu (";
    EXPECT_EQ(caixas[4].title, "Operação não concluída");
    EXPECT_TRUE(caixas[4].prompt.contains(perdida)) << caixas[4].prompt.toStdString();
    EXPECT_EQ(registro().count(perdida), 1) << registro().toStdString();
}

INSTANTIATE_TEST_SUITE_P(LockLost, InvoiceScreenBesideTheUnattendedRun, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ByIdleTimeOut" : "ByKill"; });

} // namespace
