// The text-message campaign screen: the phone list by filter, workbook, text file and hand, the
// template with its codes, the send grid, the log and the sending through the gateway template.
#include "core/ProcessContext.h"
#include "core/gallery/ScreenGallery.h"
#include "platform/FileDialog.h"
#include "platform/FileWrite.h"
#include "platform/KeepOpen.h"
#include "platform/Workbook.h"
#include "promotions/CampaignAudience.h"
#include "promotions/CampaignMessages.h"
#include "promotions/SMS_ENVIO.h"
#include "support/FullFolder.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/Workbooks.h"
#include "PromotionsTest.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

TEST(CampaignTexts, CityAndProductBoxesAsTheFilterRewritesThem)
{
    EXPECT_EQ(quoteCityList("A, B"), "'A','B'");
    EXPECT_EQ(quoteCityList(quoteCityList("A, B")), "'A','B'");
    EXPECT_EQ(quoteCityList("A,  B"), "'A',' B'");
    EXPECT_EQ(cityNames("'A',' B'"), (QStringList{"A", " B"}));
    EXPECT_EQ(cityNames(quoteCityList("D'ÁVILA")), QStringList{"D'ÁVILA"});
    EXPECT_EQ(normaliseProductList("123; 456\n789\n"), "123,456,789");
    EXPECT_EQ(normaliseProductList("1,,,,,2"), "1,2");
    EXPECT_EQ(normaliseProductList("abc"), "");
    QString bad;
    EXPECT_FALSE(productCodes("12,3a", &bad));
    EXPECT_EQ(bad, "3a");
}

TEST(CampaignTexts, CodesAndTheirFile)
{
    EXPECT_EQ(promotionCode(12, 2, 7), "0120000207");
    EXPECT_EQ(promotionCode(1234, 0, 98).size(), 11);
    EXPECT_EQ(campaignCodeFileName({"1234000001"}), "CAMPANHA_123.CSV");
    EXPECT_EQ(campaignCodeFileName({"A/B:C"}), "CAMPANHA_AB.CSV");
    EXPECT_EQ(campaignCodeFileName({}), "CAMPANHA_.CSV");
    // The random fields come from the system's entropy: two batches of one campaign differ.
    const QStringList first = generatePromotionCodes(5, 12), second = generatePromotionCodes(5, 12);
    EXPECT_NE(first, second);
    for (const QString& code : first) {
        EXPECT_TRUE(code.startsWith("005"));
        EXPECT_LE(code.right(2).toInt(), 98);
    }
}

TEST(CampaignTexts, MessagesOfTheSendGrid)
{
    const QString tmpl = "Oi <NOME>, seu cupom: XXX";
    const auto rows = buildSmsRows({"11987654321;ANA", "11912345678", "1198765432;BIA", "11900000000;"},
                                   {"C", "D", "E", "F"}, tmpl, true);
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].celular, "11987654321");
    EXPECT_EQ((*rows)[0].mensagem, "Oi ANA, seu cupom: C");
    EXPECT_EQ((*rows)[1].mensagem, "Oi <NOME>, seu cupom: D");
    EXPECT_EQ((*rows)[2].celular, "1198765432");
    EXPECT_EQ((*rows)[2].mensagem, "Oi BIA, seu cupom: E");
    EXPECT_EQ((*rows)[3].mensagem, "Oi , seu cupom: F");
    // Without names the placeholder stays; a mixed-case placeholder is no placeholder.
    EXPECT_EQ(buildSmsRows({"1;ANA"}, {"C"}, "Xxx <NOME>", false)->first().mensagem, "Xxx <NOME>");
    EXPECT_TRUE(hasCodePlaceholder("Xxx"));
    EXPECT_EQ(raiseCodePlaceholder("xxx Xxx"), "XXX Xxx");
    EXPECT_FALSE(buildSmsRows({"1", "2", "3"}, {"A", "B"}, "sem codigo", true));
    EXPECT_EQ(messageFileLines({{"1", "linha um\r\nlinha  dois", ""}, {"2", "linha um\nlinha dois", ""},
                                {"3", "linha um\rlinha dois", ""}}),
              (QStringList{"Celular;Mensagem", "1;linha um linha dois", "2;linha um linha dois", "3;linha um linha dois"}));
}

class CampaignTest : public PromotionsTest {
protected:
    void SetUp() override
    {
        PromotionsTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.smsEnviado", "faunoradb4.clientes", "faunoradb4.cupomFiscal",
                        "faunoradb4.cupomFiscalItens", "faunoradb4.relacaoLojaServico"});
        setFileChooser([this](const FileDialogCall& c) {
            m_dialogs << c;
            return m_answer;
        });
        m_screen = std::make_unique<SMS_ENVIO>();
        m_screen->show();
        // Steps 2 and 3 open (a frame not yet opened takes no click).
        EXPECT_FALSE(get<QGroupBox>("Frame2")->isEnabled());
        click("cmd_passo1");
        click("cmd_passo2");
    }
    void TearDown() override
    {
        m_screen.reset();
        setFileChooser({});
        urlSMS = QVariant();
        PromotionsTest::TearDown();
    }
    template <class T>
    T* get(const char* name) { return child<T>(m_screen.get(), QString::fromLatin1(name)); }
    void click(const char* name) { get<QPushButton>(name)->click(); }
    QStringList phones() { return items("List1"); }
    QStringList items(const char* list)
    {
        QStringList all;
        for (int i = 0; i < get<QListWidget>(list)->count(); ++i)
            all << get<QListWidget>(list)->item(i)->text();
        return all;
    }
    void addPhones(const QStringList& entries) { get<QListWidget>("List1")->addItems(entries); }

    static void cliente(const QString& nome, const QString& cpf, const QString& celular, const QString& cep,
                        const QString& cidade, const QDate& ultima)
    {
        execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular, cep, cidade, ultimaCompra)"
                     " VALUES (?, ?, '11', ?, ?, ?, ?)",
                     {nome, cpf, celular, cep, cidade, ultima});
    }
    static void cupom(int id, const QString& cpf, const QDateTime& quando, int produto, const QString& situacao = "A")
    {
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CPFCliente)"
                     " VALUES (?, 101, ?, ?, ?)",
                     {id, quando, situacao, cpf});
        execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade) VALUES (?, ?, 1)",
                     {id, produto});
    }

    ScriptedUi m_ui;
    TempProgramFolder m_folder;
    QList<FileDialogCall> m_dialogs;
    QString m_answer;
    std::unique_ptr<SMS_ENVIO> m_screen;
};

class CampaignFilterTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        if (IsSkipped())
            return;
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, IdLive) VALUES (1, 'CENTRO', 101)");
        const QDate bound(2026, 3, 10);
        cliente("MARIA SOUZA", "1", "911110001", "13010100", "CAMPINAS", QDate(2026, 3, 1));
        cliente("ANA LIMA", "2", "911110002", "13020200", "D'ÁVILA", bound);
        cliente("ANA L LIMA", "3", "911110002", "13020200", "D'ÁVILA", QDate(2026, 2, 1));
        cliente("JOSE SEM CUPOM", "4", "911110004", "13030300", "CAMPINAS", QDate(2026, 1, 1));
        cupom(1, "1", QDateTime(QDate(2026, 3, 1), QTime(10, 0)), 101);
        cupom(2, "2", QDateTime(QDate(2026, 3, 2), QTime(10, 0)), 102);
        cupom(3, "3", QDateTime(QDate(2026, 3, 3), QTime(0, 0)), 102);
        cupom(4, "4", QDateTime(QDate(2026, 3, 3), QTime(10, 0)), 101, "C");
        get<QLineEdit>("TXT_ULTIMACOMPRA")->setText(bound.toString("dd/MM/yyyy"));
    }
    QStringList filter()
    {
        click("TXT_FILTRAR");
        return phones();
    }
};

TEST_F(CampaignFilterTest, ReceiptsCustomersAndTheirCriteria)
{
    // Newest receipt first; one number under two names gives two entries.
    EXPECT_EQ(filter(), (QStringList{"11911110002;ANA", "11911110002;ANA", "11911110001;MARIA"}));
    EXPECT_EQ(get<QLabel>("lbl_lista_celular")->text(), "Celulares (3)");
    EXPECT_EQ(get<QLabel>("lbl_caracteres")->text(), "Limite Caracteres 0/161");
    // The message box takes as many characters as its counter says, no fewer.
    auto* message = get<QPlainTextEdit>("TXT_MSG");
    message->setFocus();
    typeKeys(message, QString(170, u'a'));
    EXPECT_EQ(get<QLabel>("lbl_caracteres")->text(), "Limite Caracteres 161/161");
    message->clear();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("cup.DataHora between '2000-01-01' and '2029-01-01'"));

    get<QLineEdit>("TXT_CEP")->setText("1301");
    EXPECT_EQ(filter(), QStringList{"11911110001;MARIA"});
    get<QLineEdit>("TXT_CEP")->clear();
    get<QPlainTextEdit>("TXT_CODIGO")->setPlainText("102; 999\n");
    EXPECT_EQ(filter(), (QStringList{"11911110002;ANA", "11911110002;ANA"}));
    EXPECT_EQ(get<QPlainTextEdit>("TXT_CODIGO")->toPlainText(), "102,999");
    // The end day counts from its midnight only.
    get<QLineEdit>("TXT_INICIO")->setText("02/03/2026");
    get<QLineEdit>("TXT_FINAL")->setText("03/03/2026");
    EXPECT_EQ(filter(), (QStringList{"11911110002;ANA", "11911110002;ANA"}));
    get<QPlainTextEdit>("TXT_CODIGO")->setPlainText("1,,,,,2");
    EXPECT_TRUE(filter().isEmpty());
    EXPECT_EQ(get<QPlainTextEdit>("TXT_CODIGO")->toPlainText(), "1,2");
    EXPECT_EQ(get<QLabel>("lbl_lista_celular")->text(), "Celulares (0)");
}

TEST_F(CampaignFilterTest, CitiesNamesAndCustomersWithoutReceipts)
{
    get<QPlainTextEdit>("TXT_CIDADE")->setPlainText("D'ÁVILA");
    EXPECT_EQ(filter().size(), 2);
    get<QPlainTextEdit>("TXT_CIDADE")->setPlainText("CAMPINAS,  D'ÁVILA");
    EXPECT_EQ(filter(), QStringList{"11911110001;MARIA"});
    EXPECT_EQ(get<QPlainTextEdit>("TXT_CIDADE")->toPlainText(), "'CAMPINAS',' D'ÁVILA'");

    // Customers only: last purchase strictly before the bound (ANA LIMA's equals it).
    get<QPlainTextEdit>("TXT_CIDADE")->clear();
    get<QCheckBox>("CHK_SEMPERFIL")->setChecked(true);
    get<QCheckBox>("CHK_NOME_CLIENTE")->setChecked(false);
    QStringList found = filter();
    found.sort();
    EXPECT_EQ(found, (QStringList{"11911110001", "11911110002", "11911110004"}));

    // A date that is none moves the focus there and changes nothing.
    get<QLineEdit>("TXT_FINAL")->setText("31/02/2026");
    EXPECT_TRUE(filter().isEmpty());
    EXPECT_EQ(m_screen->focusWidget(), get<QLineEdit>("TXT_FINAL"));
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
}

// A campaign without codes, as a store sends one: the filtered phones, a message typed without a
// code, the message file cancelled, then the log asked for and the sending left for later. The log
// holds one row a phone, with an empty campaign and coupon.
TEST_F(CampaignFilterTest, AMessageWithoutCodesIsLoggedWithAnEmptyCampaign)
{
    clickAt(get<QPushButton>("TXT_FILTRAR"));
    ASSERT_EQ(phones().size(), 3);
    clickAt(get<QPlainTextEdit>("TXT_MSG"));
    typeKeys(get<QPlainTextEdit>("TXT_MSG"), "Oi teste campanha");
    for (const char* step : {"cmd_passo3", "cmd_passo4", "cmd_passo5"})
        clickAt(get<QPushButton>(step));
    ASSERT_TRUE(m_ui.msgBoxes().isEmpty()) << m_ui.lastPrompt().toStdString();
    clickAt(get<QPushButton>("cmd_exporta_Mensagem")); // its save dialog cancelled
    EXPECT_EQ(m_dialogs.last().proposedName, "MENSAGENS.CSV");
    m_ui.answerMsgBox(vbNo);  // no workbook
    m_ui.answerMsgBox(vbYes); // the log
    m_ui.answerMsgBox(vbNo);  // not now
    clickAt(get<QPushButton>("CMD_ENVIA_SMS"));
    EXPECT_EQ(m_ui.lastPrompt(), "Inicia envio das Mensagens Agora?");
    EXPECT_EQ(rowsProdutos("SELECT Celular, CPF, idCampanha, cupom, SMS, Data FROM faunoradb4.smsEnviado"
                           " ORDER BY idsmsEnviado"),
              (QStringList{"11911110002|CPF|||Oi teste campanha|2001-01-01T00:00:00.000",
                           "11911110002|CPF|||Oi teste campanha|2001-01-01T00:00:00.000",
                           "11911110001|CPF|||Oi teste campanha|2001-01-01T00:00:00.000"}));
    EXPECT_FALSE(m_screen->findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(CampaignTest, ListsFromWorkbookTextFileAndHand)
{
    addPhones({"11900000000"});
    const QString book = m_folder.filePath("lista.xls");
    writeXls(book, {{"Plan1", {{"CELULAR", "CODIGO"}, {"11911111111;ANA", "C1"}, {11922222222.0, "C2"},
                               {"11933333333", QVariant()}, {QVariant(), "C9"}, {"11944444444", "C4"}}}});
    m_answer = book;
    click("Command1");
    EXPECT_EQ(phones(), (QStringList{"11900000000", "11911111111;ANA", "11922222222", "11933333333"}));
    EXPECT_EQ(items("List2"), (QStringList{"C1", "C2", ""}));
    EXPECT_EQ(m_dialogs.last().filter, "*.XLS");

    // Written and read back: the same entries, in cp1252 with CR LF.
    const QString file = m_folder.filePath("CELULARES.CSV");
    get<QListWidget>("List1")->clear();
    addPhones({"11911111111;João", "11922222222"});
    m_answer = file;
    click("CMD_EXPORTA_CEL");
    EXPECT_EQ(m_dialogs.last().proposedName, "CELULARES.CSV");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("11911111111;Jo\xE3o\r\n11922222222\r\n"));
    click("CMD_IMPORTA_CEL");
    EXPECT_EQ(phones(), (QStringList{"11911111111;João", "11922222222", "11911111111;João", "11922222222"}));
    EXPECT_EQ(m_ui.lastPrompt(), "Arquivo texto importado com sucesso !! ");
    EXPECT_EQ(get<QLabel>("lbl_lista_celular")->text(), "Celulares (4)");

    // A cancelled dialog ends the action; an empty typed number adds nothing.
    m_ui.clear();
    m_answer.clear();
    QFile::remove(file);
    click("CMD_EXPORTA_CEL");
    click("CMD_IMPORTA_CEL");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(phones().size(), 4);
    m_ui.answerInputBox("");
    m_ui.answerInputBox("11955555555");
    click("CMD_INSERIR");
    click("CMD_INSERIR");
    EXPECT_EQ(phones().last(), "11955555555");
    EXPECT_EQ(phones().size(), 5);
}

// The campaign saves the phone list at the length it holds, and its own import refused such a list past
// 32 million characters (760,000 entries with the customers' names; here 64,000 entries of 512
// characters, which the list shows sooner): the list saved with the button "XLS" comes back whole with
// "IMPORTA", whose bound is the one the save keeps to.
TEST_F(CampaignTest, APhoneListTheCampaignSavedImportsWhole)
{
    QStringList lista;
    for (int i = 0; i < 64000; ++i)
        lista << QStringLiteral("119%1;CLIENTE %2 ").arg(i, 8, 10, QLatin1Char('0')).arg(i).leftJustified(512, u'X');
    addPhones(lista);
    m_answer = m_folder.filePath("CELULARES.CSV");
    clickAt(get<QPushButton>("CMD_EXPORTA_CEL"));
    ASSERT_GT(QFileInfo(m_answer).size(), 32000000 + 2 * 64000);
    get<QListWidget>("List1")->clear();
    clickAt(get<QPushButton>("CMD_IMPORTA_CEL"));
    EXPECT_EQ(m_ui.lastPrompt(), "Arquivo texto importado com sucesso !! ");
    const QListWidget* lidos = get<QListWidget>("List1");
    ASSERT_EQ(lidos->count(), lista.size());
    int diferentes = 0;
    for (int i = 0; i < lidos->count(); ++i)
        diferentes += lidos->item(i)->text() != lista[i];
    EXPECT_EQ(diferentes, 0);
    EXPECT_EQ(get<QLabel>("lbl_lista_celular")->text(), "Celulares (64000)");
}

TEST_F(CampaignTest, CodesOfferedChecksAndTheirFile)
{
    addPhones({"11911111111;ANA", "11922222222;BIA", "11933333333;CAIO"});
    get<QPlainTextEdit>("TXT_MSG")->setPlainText("Seu cupom xxx");
    QFocusEvent leaving(QEvent::FocusOut); // leaving the box raises the placeholder
    QApplication::sendEvent(get<QPlainTextEdit>("TXT_MSG"), &leaving);
    EXPECT_EQ(get<QPlainTextEdit>("TXT_MSG")->toPlainText(), "Seu cupom XXX");
    EXPECT_EQ(get<QLabel>("lbl_caracteres")->text(), "Limite Caracteres 13/160");
    m_ui.answerMsgBox(vbYes);
    m_ui.answerInputBox("1234");
    click("cmd_passo3");
    EXPECT_EQ(m_ui.msgBoxes().first().title, QString::fromUtf8("Código Promocional"));
    const QStringList codes = items("List2");
    ASSERT_EQ(codes.size(), 3);
    EXPECT_TRUE(codes[2].startsWith("123400002"));
    EXPECT_EQ(get<QLabel>("lbl_Codigos")->text(), QString::fromUtf8("Códigos (3)"));
    EXPECT_TRUE(get<QGroupBox>("Frame4")->isEnabled());

    m_answer = m_folder.filePath("codigos");
    click("cmd_exporta");
    EXPECT_EQ(m_dialogs.last().proposedName, "CAMPANHA_123.CSV");
    EXPECT_TRUE(QFile::exists(m_folder.filePath("codigos.CSV")));

    // A second batch: the counts no longer match.
    m_ui.answerMsgBox(vbYes);
    m_ui.answerInputBox("5");
    click("cmd_passo3");
    click("cmd_passo4");
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Erro qtd Código"));
    EXPECT_FALSE(get<QGroupBox>("Frame5")->isEnabled());
    // Removing three codes by double-click (the label keeps its count).
    for (int i = 0; i < 3; ++i) {
        get<QListWidget>("List2")->setCurrentRow(3);
        m_ui.answerMsgBox(vbYes);
        m_screen->RemoveCodigo();
    }
    EXPECT_EQ(items("List2"), codes);
    click("cmd_passo4");
    EXPECT_TRUE(get<QGroupBox>("Frame5")->isEnabled());
}

TEST_F(CampaignTest, MismatchedCodesWithoutPlaceholderStopAtTheSend)
{
    addPhones({"1", "2", "3"});
    get<QListWidget>("List2")->addItems({"A", "B"});
    get<QPlainTextEdit>("TXT_MSG")->setPlainText("Promocao sem codigo");
    click("cmd_passo3");
    click("cmd_passo4");
    EXPECT_TRUE(get<QGroupBox>("Frame5")->isEnabled());
    click("cmd_passo5");
    click("CMD_ENVIA_SMS");
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Lista de Códigos com quantidade incompativel a lista de celulares"));
    EXPECT_EQ(get<QTableWidget>("Flex1")->rowCount(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM faunoradb4.smsEnviado").toInt(), 0);
}

class CampaignSendTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        if (IsSkipped())
            return;
        urlSMS = m_gateway.url("/envio?fone=<CELULAR>&texto=<MSG>&quando=<DIA>/<MES>/<ANO>-<HORA>:<MINUTO>");
        addPhones({"11911111111;ANA", "11922222222;BIA", "11933333333"});
        get<QListWidget>("List2")->addItems({"0010000012", "0010000155", "0010000233"});
        get<QPlainTextEdit>("TXT_MSG")->setPlainText("Oi <NOME>, cupom XXX");
        m_ui.answerMsgBox(vbNo); // the codes are there: none generated
        for (const char* step : {"cmd_passo3", "cmd_passo4", "cmd_passo5"})
            click(step);
        m_ui.clear();
    }
    static QStringList sentLog()
    {
        return rowsProdutos("SELECT Celular, CPF, idCampanha, cupom, SMS, Data FROM faunoradb4.smsEnviado ORDER BY idsmsEnviado");
    }
    QStringList queries()
    {
        QStringList q;
        for (const HttpStubRequest& r : m_gateway.requests())
            q << QString::fromLatin1(r.query());
        return q;
    }
    // The campaign started with the ticks coming from the test and a time-out of a second: no
    // workbook, the sent log kept or not, and the gateway's answers to the messages in turn.
    void startSending(bool keepLog, const QList<HttpStubReply>& answers)
    {
        qputenv("FAUNORA_SMS_TIMEOUT", "1");
        get<QLineEdit>("txt_intervalo")->setText("60000");
        m_ui.answerMsgBox(vbNo);                    // no workbook
        m_ui.answerMsgBox(keepLog ? vbYes : vbNo); // the sent log
        m_ui.answerMsgBox(vbYes);                   // start
        for (const HttpStubReply& answer : answers)
            m_gateway.enqueue(answer);
        clickAt(get<QPushButton>("CMD_ENVIA_SMS"));
    }
    // An answer that comes after the time-out.
    static HttpStubReply late()
    {
        HttpStubReply reply;
        reply.delayMs = 2500;
        return reply;
    }
    HttpStub m_gateway;
};

// The sent log names a message once it went: none before the first tick, and never the one the
// gateway refused.
TEST_F(CampaignSendTest, SentOnePerTickEachLoggedOnceItWentWithFailuresTold)
{
    m_ui.answerMsgBox(vbNo);  // no workbook
    m_ui.answerMsgBox(vbYes); // log
    m_ui.answerMsgBox(vbYes); // start
    m_gateway.enqueue({200, "OK"});
    m_gateway.enqueue({500, "erro"});
    click("CMD_ENVIA_SMS");
    EXPECT_EQ(m_gateway.requestCount(), 0);
    EXPECT_EQ(sentLog(), QStringList());
    auto* timer = m_screen->findChild<QTimer*>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(get<QPushButton>("CMD_ENVIA_SMS")->isEnabled());

    for (int i = 0; i < 3; ++i)
        m_screen->EnviaProximo();
    // Sent now (the test clock), in order, the message percent-encoded.
    EXPECT_EQ(queries(), (QStringList{"fone=11911111111&texto=Oi%20ANA%2C%20cupom%200010000012&quando=18/3/2026-10:0",
                                      "fone=11922222222&texto=Oi%20BIA%2C%20cupom%200010000155&quando=18/3/2026-10:0",
                                      "fone=11933333333&texto=Oi%20%3CNOME%3E%2C%20cupom%200010000233&quando=18/3/2026-10:0"}));
    const QString log = get<QPlainTextEdit>("TXT_LOG")->toPlainText();
    EXPECT_TRUE(log.startsWith("1 de 3 SMS não foram enviados.")) << log.toStdString();
    EXPECT_TRUE(log.contains("----------->Falha no envio - 10:00:00 - ")) << log.toStdString();
    EXPECT_EQ(log.count("Enviado com Sucesso"), 2);
    EXPECT_EQ(m_ui.lastPrompt(), "1 de 3 SMS não foram enviados.");
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(get<QPushButton>("CMD_ENVIA_SMS")->isEnabled());
    EXPECT_EQ(sentLog(), (QStringList{"11911111111|CPF|001|0010000012|Oi ANA, cupom 0010000012|2001-01-01T00:00:00.000",
                                      "11933333333|CPF|001|0010000233|Oi <NOME>, cupom 0010000233|2001-01-01T00:00:00.000"}));
}

// A run stopped part-way (a crash, a power cut) leaves in the sent log only the messages that went;
// one whose answer timed out may be in the customer's hands, its coupon with it, so it is logged too.
TEST_F(CampaignSendTest, TheSentLogGrowsAsTheMessagesGoOrMayHaveGone)
{
    startSending(true, {{200, "OK"}, late()});
    auto* timer = m_screen->findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer->isActive());
    const QStringList logged{"11911111111|CPF|001|0010000012|Oi ANA, cupom 0010000012|2001-01-01T00:00:00.000",
                             "11922222222|CPF|001|0010000155|Oi BIA, cupom 0010000155|2001-01-01T00:00:00.000",
                             "11933333333|CPF|001|0010000233|Oi <NOME>, cupom 0010000233|2001-01-01T00:00:00.000"};
    for (int sent = 0; sent <= 3; ++sent) {
        EXPECT_EQ(sentLog(), logged.mid(0, sent)) << sent << " sent";
        if (sent < 3)
            deliverTick(timer);
    }
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    EXPECT_TRUE(m_ui.lastPrompt().contains(QString::fromUtf8("1 de 3 SMS sem confirmação do envio"))) << m_ui.lastPrompt().toStdString();
}

// While the timer sends, what would change the rows it reads does nothing: a code removed and
// "Exporta" pressed after the first message leave the other two to go, and the end is told.
TEST_F(CampaignSendTest, NothingChangesTheRowsWhileTheyAreSent)
{
    m_ui.answerMsgBox(vbNo);
    m_ui.answerMsgBox(vbNo);
    m_ui.answerMsgBox(vbYes);
    click("CMD_ENVIA_SMS");
    auto* timer = m_screen->findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer->isActive());
    auto tick = [timer] { deliverTick(timer); };
    tick();
    m_ui.clear();
    m_ui.answerMsgBox(vbYes); // would remove the code
    auto* codes = get<QListWidget>("List2");
    const QPoint at = codes->visualItemRect(codes->item(0)).center();
    auto* exporta = get<QPushButton>("cmd_exporta_Mensagem");
    const struct {
        QWidget* target;
        QPoint at;
        std::initializer_list<QEvent::Type> events;
    } presses[] = {
        {codes->viewport(), at, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                 QEvent::MouseButtonRelease}},
        {exporta, QPoint(4, 4), {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}},
    };
    for (const auto& p : presses) {
        for (QEvent::Type t : p.events) {
            QMouseEvent e(t, p.at, p.target->mapToGlobal(p.at), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(p.target, &e);
        }
    }
    EXPECT_EQ(codes->count(), 3);
    EXPECT_FALSE(exporta->isEnabled());
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    tick();
    tick();
    EXPECT_EQ(m_gateway.requestCount(), 3);
    EXPECT_EQ(m_ui.lastPrompt(), "Todos SMS enviados com Sucesso");
    EXPECT_FALSE(timer->isActive());
    for (const char* name : {"cmd_exporta_Mensagem", "CMD_ENVIA_SMS", "CMD_BUSCA"})
        EXPECT_TRUE(get<QPushButton>(name)->isEnabled()) << name;
    EXPECT_TRUE(codes->isEnabled());
}

// A message whose answer did not come within the time-out may have reached the customer: the log, the
// run log and the closing summary tell it apart from the one the gateway refused, so nobody sends it
// again. A click on the send button while the last message waits reaches it still grey: the campaign
// is not started again.
TEST_F(CampaignSendTest, AMessageWhoseAnswerTimedOutIsToldAsMayHaveGoneApartFromTheRefused)
{
    QTemporaryDir runLog;
    qputenv("FAUNORA_RUN_LOG", runLog.filePath("run.log").toUtf8());
    startSending(false, {{200, "OK"}, {500, "recusado"}, late()});
    auto* timer = m_screen->findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer->isActive());
    m_ui.clear();
    deliverTick(timer);
    deliverTick(timer);
    QueuedClicks again(get<QPushButton>("CMD_ENVIA_SMS"));
    std::thread person([&] {
        if (m_gateway.waitForRequests(3, 10000))
            again.post();
    });
    deliverTick(timer);
    person.join();
    QCoreApplication::processEvents();
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    qunsetenv("FAUNORA_RUN_LOG");

    const QString refused = QString::fromUtf8("1 de 3 SMS não foram enviados.");
    const QString unconfirmed =
        QString::fromUtf8("1 de 3 SMS sem confirmação do envio (podem ter sido enviados): não os envie de novo.");
    EXPECT_EQ(m_ui.prompts(), QStringList{refused + "\r\n" + unconfirmed});
    const QString log = get<QPlainTextEdit>("TXT_LOG")->toPlainText();
    EXPECT_TRUE(log.startsWith(refused)) << log.toStdString();
    EXPECT_EQ(log.count(unconfirmed), 1) << log.toStdString();
    EXPECT_EQ(log.count(QString::fromUtf8("----------->Falha no envio - 10:00:00 - ")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QString::fromUtf8("----------->Sem confirmação do envio (pode ter sido enviado) - 10:00:00 - ")), 1)
        << log.toStdString();
    EXPECT_EQ(log.count("Enviado com Sucesso"), 1);
    QFile written(runLog.filePath("run.log"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(lines.contains(QString::fromUtf8("Campanha de SMS para 11922222222: não enviada"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QString::fromUtf8("Campanha de SMS para 11933333333: não confirmada"))) << lines.toStdString();
    EXPECT_EQ(m_gateway.requestCount(), 3);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(get<QPushButton>("CMD_ENVIA_SMS")->isEnabled());
}

TEST_F(CampaignSendTest, AFutureMomentIsCarriedAndTheTimerRunsToTheEnd)
{
    get<QLineEdit>("TXT_DATA_ENVIO")->setText("25/12/2026");
    get<QLineEdit>("TXT_HORA_ENVIO")->setText("08:30");
    get<QLineEdit>("txt_intervalo")->setText("1");
    m_ui.answerMsgBox(vbNo);
    m_ui.answerMsgBox(vbNo);
    m_ui.answerMsgBox(vbYes);
    click("CMD_ENVIA_SMS");
    for (int i = 0; i < 200 && !get<QPushButton>("CMD_ENVIA_SMS")->isEnabled(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(get<QPushButton>("CMD_ENVIA_SMS")->isEnabled());
    EXPECT_EQ(m_gateway.requestCount(), 3);
    EXPECT_TRUE(queries().first().endsWith("quando=25/12/2026-8:30"));
    EXPECT_EQ(m_ui.lastPrompt(), "Todos SMS enviados com Sucesso");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM faunoradb4.smsEnviado").toInt(), 0);

    // Bad send settings are told before anything happens.
    m_ui.clear();
    get<QLineEdit>("txt_intervalo")->setText("rapido");
    click("CMD_ENVIA_SMS");
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Intervalo inválido: \"rapido\"."));
    EXPECT_EQ(m_ui.msgBoxes().size(), 1);
}

// The campaign screen as the menu opens it, deleted when it closes, sending through a gateway that
// keeps some answers a moment.
class CampaignRunTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        if (IsSkipped())
            return;
        urlSMS = m_gateway.url("/envio?fone=<CELULAR>&texto=<MSG>");
        m_screen->setAttribute(Qt::WA_DeleteOnClose);
        m_open = m_screen.get();
    }
    void TearDown() override
    {
        if (!m_open)
            (void)m_screen.release(); // it deleted itself
        CampaignTest::TearDown();
    }
    // Esc and the close box, made while the program waits on the gateway: the window system keeps them
    // until the send returns.
    static void triesToClose(QWindow* window)
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(window, new QCloseEvent);
    }

    HttpStub m_gateway;
    QPointer<SMS_ENVIO> m_open;
};

// Four numbers typed in by hand, a message, no workbook, no log, sent now; Esc and the close box while
// the second message waits on the gateway, and again while the last one does. The campaign goes to its
// end: every message sent, the summary shown, the screen's log whole; meanwhile the screen says when it
// can be closed. After it, Esc closes the screen.
TEST_F(CampaignRunTest, EscAndTheCloseBoxWhileAMessageWaitsLeaveTheCampaignToItsSummary)
{
    const QStringList numbers{"11911111111", "11922222222", "11933333333", "11944444444"};
    for (const QString& number : numbers) {
        m_ui.answerInputBox(number);
        clickAt(get<QPushButton>("CMD_INSERIR"));
    }
    clickAt(get<QPlainTextEdit>("TXT_MSG"));
    typeKeys(get<QPlainTextEdit>("TXT_MSG"), "Oferta da semana");
    for (const char* step : {"cmd_passo3", "cmd_passo4", "cmd_passo5"})
        clickAt(get<QPushButton>(step));
    HttpStubReply late;
    late.delayMs = 1500;
    for (const HttpStubReply& reply : {HttpStubReply{}, late, HttpStubReply{}, late})
        m_gateway.enqueue(reply);
    std::thread person([this, window = m_screen->windowHandle()] {
        for (const int request : {2, 4})
            if (m_gateway.waitForRequests(request, 20000))
                triesToClose(window);
    });
    m_ui.clear();
    m_ui.answerMsgBox(vbNo);  // no workbook
    m_ui.answerMsgBox(vbNo);  // no log
    m_ui.answerMsgBox(vbYes); // now
    QString noticeSeen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* notice = m_open ? m_open->findChild<QLabel*>(QLatin1String(kKeptOpenNoticeName)) : nullptr;
            notice && notice->isVisible())
            noticeSeen = notice->text();
    });
    look.start(20);
    clickAt(get<QPushButton>("CMD_ENVIA_SMS"));
    const QString summary = "Todos SMS enviados com Sucesso";
    const bool ended = QTest::qWaitFor([&] { return !m_open || m_ui.lastPrompt() == summary; }, 30000);
    person.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(m_gateway.requestCount(), 4);
    ASSERT_TRUE(m_open) << "the screen closed part-way";
    EXPECT_TRUE(m_open->isVisible());
    EXPECT_EQ(m_ui.lastPrompt(), summary);
    const QString log = get<QPlainTextEdit>("TXT_LOG")->toPlainText();
    EXPECT_TRUE(log.startsWith(summary)) << log.toStdString();
    for (const QString& number : numbers)
        EXPECT_TRUE(log.contains("---->ENVIANDO PARA NUMERO " + number)) << log.toStdString();
    EXPECT_EQ(log.count("Enviado com Sucesso"), 4) << log.toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM faunoradb4.smsEnviado").toInt(), 0);
    EXPECT_EQ(noticeSeen, "Envio das mensagens em andamento: a janela pode ser fechada depois do resumo.");

    QTest::keyClick(m_open->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_open; }, 2000)) << "Esc closes the screen once the campaign is over";
}

TEST_F(CampaignSendTest, TheMessageFileAndTheWorkbook)
{
    get<QPlainTextEdit>("TXT_MSG")->setPlainText("Oi <NOME>,\ncupom  XXX");
    m_answer = m_folder.filePath("MENSAGENS.CSV");
    click("cmd_exporta_Mensagem");
    QFile file(m_answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line break of the text box is a blank in the file, as a CR or a CR LF would be.
    EXPECT_EQ(file.readAll(), QByteArray("Celular;Mensagem\r\n11911111111;Oi ANA, cupom 0010000012\r\n"
                                         "11922222222;Oi BIA, cupom 0010000155\r\n11933333333;Oi <NOME>, cupom 0010000233\r\n"));
    m_ui.answerMsgBox(vbYes); // workbook
    m_ui.answerMsgBox(vbNo);
    m_ui.answerMsgBox(vbNo);
    m_answer = m_folder.filePath("envio");
    click("CMD_ENVIA_SMS");
    EXPECT_TRUE(QFile::exists(m_folder.filePath("envio.xlsx")));
    EXPECT_EQ(m_gateway.requestCount(), 0);
    // The numbers are read whole; a double-click on a cell shows its message.
    const QStringList faults = geometryFaults(get<QTableWidget>("Flex1")->window());
    EXPECT_FALSE(faults.join('\n').contains("column 0 of Flex1")) << faults.join('\n').toStdString();
    emit get<QTableWidget>("Flex1")->cellDoubleClicked(0, 1);
    EXPECT_EQ(m_ui.lastPrompt(), "Oi ANA,\ncupom  0010000012");
    EXPECT_EQ(m_ui.msgBoxes().last().title, "Exibir SMS");
}

// The campaign's workbook made with the temporary folder full: whole, as the grid shows it. Made into
// a full folder: the clerk is told, the earlier workbook stays, and the campaign goes no further.
TEST_F(CampaignSendTest, TheWorkbookOnFullFolders)
{
    FullFolder temporaria, destino;
    if (!temporaria.mounted())
        GTEST_SKIP() << temporaria.skipReason().toStdString();
    temporaria.fill();
    {
        const TemporaryFolderSetting cheia(temporaria.path());
        m_ui.answerMsgBox(vbYes); // workbook
        m_ui.answerMsgBox(vbNo);
        m_ui.answerMsgBox(vbNo);
        m_answer = m_folder.filePath("envio");
        clickAt(get<QPushButton>("CMD_ENVIA_SMS"));
    }
    const WorkbookSheet folha = Workbook::open(m_folder.filePath("envio.xlsx")).sheet("Planilha1");
    const QTableWidget* grade = get<QTableWidget>("Flex1");
    ASSERT_EQ(folha.rowCount(), grade->rowCount());
    EXPECT_EQ(folha.columnNames().value(0), grade->horizontalHeaderItem(0)->text());
    for (int r = 0; r < grade->rowCount(); ++r)
        for (int c = 0; c < grade->columnCount(); ++c)
            EXPECT_EQ(folha.text(r, c), grade->item(r, c) ? grade->item(r, c)->text() : QString()) << r << "," << c;

    const QString anterior = destino.filePath("envio.xlsx");
    ASSERT_TRUE(writeWholeFile(anterior, "ANTERIOR"));
    destino.fill();
    m_ui.clear();
    m_ui.answerMsgBox(vbYes); // workbook
    m_answer = destino.filePath("envio");
    clickAt(get<QPushButton>("CMD_ENVIA_SMS"));
    EXPECT_EQ(m_ui.prompts(), (QStringList{QString::fromUtf8("Exportar Arquivo EXCEL para integração?"),
                                           QString::fromUtf8("Não foi possível gravar a planilha %1: sem espaço em disco").arg(anterior)}));
    EXPECT_EQ(fileContents(anterior), "ANTERIOR");
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

} // namespace
