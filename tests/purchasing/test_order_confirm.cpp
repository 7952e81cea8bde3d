// Confirming an order: the store's request lines, the supplier order file and its record, all or
// nothing; and the send frame on the screen.
#include "PurchasingTest.h"

#include "platform/ConnectionText.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/FullFolder.h"
#include "support/NoLinkFolder.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/SilentLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <sys/stat.h>

using namespace faunora;
using namespace faunora::test;

namespace {

using E = OrderPreview::EnvioPedido;

class OrderConfirmTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, obrigaAprovacao) VALUES ('MODELO', 'x@y.example', 0)");
        produto(1, "A RAÇÃO; CÃES", "MODELO", {{"config2", "FARMACIA CAES"}, {"codigo_fornecedor", "F-1"}});
        produto(2, "B PETISCO", "MODELO", {{"config2", "FARMACIA GATOS"}});
        produto(3, "C AREIA");
        execProdutos("UPDATE produtos SET cod_alt = '78912345678' WHERE codigo = 1"); // 11 digits
        execProdutos("UPDATE produtos SET cod_alt = '7891234567890' WHERE codigo = 2");
    }
    // The order of MODELO (or `origem`) for store 1: lines 1 and 2 yellow, line 3 white.
    std::unique_ptr<OrderPreview> pedido(const QStringList& quantidades, const QString& origem = QStringLiteral("MODELO"))
    {
        auto p = std::make_unique<OrderPreview>();
        novoPedido(*p, origem);
        for (int r = 1; r <= p->rows().lastRow(); ++r) {
            p->rows().setText(Grid::Flex1, r, kPedido, quantidades.value(r - 1, "0"));
            p->rows().paint(Grid::Flex1, r, 0, kUltimaColunaMarcada, r < 3 ? CellColour::Yellow : CellColour::White,
                            r < 3 ? CellColour::Magenta : CellColour::WindowText);
        }
        return p;
    }
    static QStringList pendentes()
    {
        return rowsProdutos("SELECT CONCAT(codigo, ' ', loja, ' ', CAST(quantidade AS DECIMAL(10,1)), ' ', usuario, ' ', codigoloja)"
                            " FROM pedidos WHERE status LIKE '%PENDENTE%' ORDER BY codigo, idpedidos");
    }
    QStringList arquivosPedidos() const { return QDir(pasta.filePath("PEDIDOS")).entryList(QDir::Files); }
    TempProgramFolder pasta;
};

TEST_F(OrderConfirmTest, CentreLinesReplaceTheStoresPendingLines)
{
    pendente(1, "LJ01", 9);
    pendente(1, "LJ01", 4);
    pendente(2, "LJ03", 6);
    pendente(3, "LJ01", 1);
    auto p = pedido({"30", "0", "5"});
    p->setModoCaixa(true); // 2,5 boxes of 12
    ASSERT_TRUE(p->EnviaAmarelosF9());
    const QStringList depois = pendentes();
    EXPECT_EQ(depois, (QStringList{"1 LJ01 30.0 PEDIDO_AUTOMATICO 1", "2 LJ03 6.0  ", "3 LJ01 1.0  "}));
    EXPECT_EQ(ui.lastPrompt(), "Sistema de Pedidos Interno (F9) Atualizado com Sucesso!");
    EXPECT_EQ(celula(*p, 1, kPedido), "2,5");
    ASSERT_TRUE(p->EnviaAmarelosF9());
    EXPECT_EQ(pendentes(), depois);
    EXPECT_TRUE(arquivosPedidos().isEmpty());
}

TEST_F(OrderConfirmTest, PharmacyOriginPurgesItsGroups)
{
    pendente(2, "LJ01", 4);
    execProdutos("UPDATE pedidos SET grupo = 'FARMACIA GATOS'");
    pendente(3, "LJ01", 1);
    execProdutos("INSERT INTO pedidosModelosDiretos (modelo, Grupo) VALUES ('FARMACIA', 1)");
    manager->choices.origemGrupo = true;
    auto p = pedido({"0", "0", "0"}, kOrigemFarmacia);
    ASSERT_EQ(p->rows().lastRow(), 2);
    ASSERT_TRUE(p->EnviaAmarelosF9());
    EXPECT_EQ(pendentes(), QStringList{"3 LJ01 1.0  "});
}

TEST_F(OrderConfirmTest, CentreApprovingAStoresOrderWritesThatStoresLines)
{
    numLoja = 50;
    auto p = pedido({"3", "0", "0"});
    p->loja = QStringLiteral("LJ01"); // the order's store, as a reopened order sets it
    ASSERT_TRUE(p->EnviaAmarelosF9());
    EXPECT_EQ(pendentes(), QStringList{"1 LJ01 3.0 PEDIDO_AUTOMATICO 1"});
    p->loja = QStringLiteral("LOJA QUE NAO EXISTE");
    EXPECT_FALSE(p->EnviaAmarelosF9());
    EXPECT_TRUE(ui.lastPrompt().contains("LOJA QUE NAO EXISTE"));
}

TEST_F(OrderConfirmTest, BrokenQuantitiesStopTheConfirm)
{
    auto p = pedido({"2,5", "0", "1"});
    EXPECT_FALSE(p->Confirma(E::Tudo));
    EXPECT_TRUE(ui.lastPrompt().contains("não é um número inteiro de unidades"));
    p->rows().setText(Grid::Flex1, 1, kPedido, "2");
    p->periodo = QStringLiteral("trinta");
    EXPECT_FALSE(p->Confirma(E::Tudo));
    EXPECT_TRUE(ui.lastPrompt().startsWith("Tempo Estoque inválido"));
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido").toInt(), 0);
    EXPECT_TRUE(arquivosPedidos().isEmpty());
}

TEST_F(OrderConfirmTest, HoldOptionsWriteNoRequestAndNoFile)
{
    for (E opcao : {E::Aprovacao, E::Rascunho, E::Recusa}) {
        if (opcao == E::Recusa)
            ui.answerMsgBox(vbYes);
        ASSERT_TRUE(pedido({"2", "1", "1"})->Confirma(opcao));
    }
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_TRUE(arquivosPedidos().isEmpty());
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(DISTINCT status ORDER BY status) FROM TelaPedido").toString(), "APROVAR,CANCELADO,RASCUNHO");
    ui.answerMsgBox(vbNo);
    EXPECT_FALSE(pedido({"2"})->Confirma(E::Recusa));
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT ChaveURL) FROM TelaPedido").toInt(), 3);
}

TEST_F(OrderConfirmTest, FailureAfterTheRequestLinesChangesNothing)
{
    pendente(1, "LJ01", 9);
    // The save of the order's lines fails inside the server.
    struct Gatilho {
        Gatilho()
        {
            execProdutos("CREATE TRIGGER falha_telapedido BEFORE INSERT ON TelaPedido FOR EACH ROW"
                         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'");
        }
        ~Gatilho() { execProdutos("DROP TRIGGER IF EXISTS falha_telapedido"); }
    } gatilho;
    auto p = pedido({"2", "0", "3"});
    EXPECT_FALSE(p->Confirma(E::Tudo));
    EXPECT_TRUE(ui.lastPrompt().contains("falha de teste"));
    EXPECT_EQ(pendentes(), QStringList{"1 LJ01 9.0  "});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 0);
    EXPECT_TRUE(arquivosPedidos().isEmpty());
}

// Another computer holds the saved orders (a table lock of a connection of its own, on its own
// thread) while this one writes its supplier file; once the file is written under its temporary name,
// something takes the file's final name as a folder and the lock is let go.
class NameTakenWhileTheOrderWaits {
public:
    explicit NameTakenWhileTheOrderWaits(const QString& caminho)
    {
        std::promise<void> locked;
        std::future<void> ready = locked.get_future();
        m_thread = std::thread([caminho, locked = std::move(locked)]() mutable {
            {
                const ConnectionText c = ConnectionText::parse(testCnStringProdutos());
                QSqlDatabase db = QSqlDatabase::addDatabase("QMARIADB", "outro-computador");
                db.setDatabaseName(c.database);
                db.setUserName(c.user);
                db.setHostName(c.server);
                db.setConnectOptions("UNIX_SOCKET=" + c.socket);
                db.open();
                QSqlQuery q(db);
                q.exec("LOCK TABLES TelaPedido WRITE");
                locked.set_value();
                // The order waits for the lock once its file is written.
                QElapsedTimer waited;
                waited.start();
                while (waited.elapsed() < 20000) {
                    q.exec("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE LIKE 'Waiting for table%'");
                    if (q.next() && q.value(0).toInt() > 0)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                QDir().mkpath(caminho);
                q.exec("UNLOCK TABLES");
                db.close();
            }
            QSqlDatabase::removeDatabase("outro-computador");
        });
        ready.wait();
    }
    ~NameTakenWhileTheOrderWaits() { m_thread.join(); }

private:
    std::thread m_thread;
};

TEST_F(OrderConfirmTest, SupplierFileThatCannotTakeItsNameLeavesNothingSavedAsSent)
{
    pendente(1, "LJ01", 9);
    auto p = pedido({"2", "0", "3"});
    bool confirmado = true;
    {
        NameTakenWhileTheOrderWaits outro(pasta.filePath("PEDIDOS/26-03-15_10-00_PEDIDO_MODELO_LJ01.csv"));
        confirmado = p->Confirma(E::Tudo);
    }
    EXPECT_FALSE(confirmado);
    EXPECT_TRUE(ui.lastPrompt().startsWith("O arquivo do fornecedor não pôde ficar com o nome")) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(ui.lastPrompt().contains("Nada foi gravado nem enviado"));
    for (const QString& prompt : ui.prompts())
        EXPECT_FALSE(prompt.startsWith("Exportado para") || prompt.contains("Atualizado com Sucesso")) << prompt.toStdString();
    EXPECT_TRUE(ui.inputBoxes().isEmpty());
    EXPECT_TRUE(p->arquivoFornecedor.isEmpty());
    EXPECT_TRUE(arquivosPedidos().isEmpty());
    EXPECT_EQ(pendentes(), QStringList{"1 LJ01 9.0  "});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 0);
}

// CONFIRMAR on the screen while the server stops just as it takes the confirmation's COMMIT, and goes
// on once the screen has given up waiting: the order lands, sent, with its file's lines. The clerk is
// told that it may be in and where to look, and the supplier file stays, instead of "Nada foi gravado"
// and the file taken away; CONFIRMAR again, as the clerk then does, finds the order in, writes nothing
// twice, finishes it as a confirmation and closes the screen.
TEST_F(OrderConfirmTest, AConfirmationWhoseCommitAnswerWasLostIsWrittenOnceWhenConfirmedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    Parametro[0] = QStringLiteral("PEDIDO");
    Parametro[4] = QStringLiteral("MODELO");
    Pedido_Valida_Grid tela;
    tela.show();
    QApplication::setActiveWindow(&tela);
    tela.pedido().rows().setText(Grid::Flex1, 1, kPedido, "4");
    clickAt(tela.findChild<QPushButton*>("CMD_FECHA_PEDIDO"));
    clickAt(tela.findChild<QRadioButton*>("OPT_TUDO"));
    ASSERT_TRUE(tela.findChild<QRadioButton*>("OPT_TUDO")->isChecked());
    QWidget* confirma = tela.findChild<QPushButton*>("CMD_CONFIRMA");
    link.silenceAt("COMMIT", 10000);
    clickAt(confirma);
    link.speak();
    const QString arquivo = pasta.filePath("PEDIDOS/26-03-15_10-00_PEDIDO_MODELO_LJ01.csv");
    EXPECT_EQ(ui.lastPrompt().left(ui.lastPrompt().indexOf("\n\n")),
              QString::fromUtf8("O servidor central não respondeu a tempo à confirmação: o pedido pode ter sido gravado. O arquivo "
                                "do fornecedor %1 ficou na pasta até se saber. Confira na lista de pedidos; CONFIRMAR de novo não "
                                "grava o pedido duas vezes.")
                  .arg(QDir::cleanPath(arquivo)));
    EXPECT_NE(tela.result(), int(QDialog::Accepted));
    EXPECT_EQ(arquivosPedidos(), QStringList{"26-03-15_10-00_PEDIDO_MODELO_LJ01.csv"}) << "the file of an order that may be in";
    ASSERT_TRUE(QTest::qWaitFor([] { return valor("SELECT COUNT(*) FROM TelaPedido").toInt() == 3; }, 5000))
        << "the COMMIT sent never landed";

    ui.clear();
    ui.answerInputBox(QString()); // the supplier mail is not sent
    clickAt(confirma);
    EXPECT_EQ(ui.prompts().value(0), QString::fromUtf8("O pedido já estava gravado: a confirmação anterior chegou ao servidor. "
                                                       "Nada foi gravado de novo. Ele ficou como ENVIADO."));
    EXPECT_TRUE(ui.prompts().contains("Exportado para " + QDir::cleanPath(arquivo))) << ui.prompts().join(" / ").toStdString();
    EXPECT_EQ(ui.inputBoxes().size(), 1) << "the supplier mail offered as after any confirmation";
    EXPECT_EQ(tela.result(), int(QDialog::Accepted));
    EXPECT_EQ(valor("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT ChaveURL), ' ', MIN(status)) FROM TelaPedido").toString(),
              "3 1 ENVIADO");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 3);
    EXPECT_EQ(arquivosPedidos(), QStringList{"26-03-15_10-00_PEDIDO_MODELO_LJ01.csv"});
}

// CONFIRMAR of an order of 281 lines, "Enviar apenas os produtos em branco para o FORNECEDOR", with
// the program folder's PEDIDOS on a disk with 8 KiB left: the file takes what fits and the rest is
// cut. The clerk is told the file could not be written and nothing was sent; no file is left, no
// line is recorded against one, the order is not saved as sent, and no mail is offered. With room
// again, the same CONFIRMAR sends it whole.
TEST_F(OrderConfirmTest, ASupplierFileTheDiskCutShortIsNotSent)
{
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, config2, config3, preco, PRCOMPRA, peso, unidade, cadastroLiberado,"
                 " QTDMULTCPR, dataCadastro) SELECT seq + 100, CONCAT('7891000', LPAD(seq, 6, '0')), CONCAT('PRODUTO DE TESTE ', seq),"
                 " 'RACAO', 'MODELO', 10, 5, 1, 'UN', 1, 12, '2025-01-10' FROM seq_1_to_278");
    FullFolder pedidos(pasta.filePath("PEDIDOS"));
    if (!pedidos.mounted())
        GTEST_SKIP() << pedidos.skipReason().toStdString();
    Parametro[0] = QStringLiteral("PEDIDO");
    Parametro[4] = QStringLiteral("MODELO");
    Pedido_Valida_Grid tela;
    tela.show();
    QApplication::setActiveWindow(&tela);
    OrderPreview& pedido = tela.pedido();
    ASSERT_EQ(pedido.rows().lastRow(), 281);
    for (int r = 1; r <= pedido.rows().lastRow(); ++r)
        pedido.rows().setText(Grid::Flex1, r, kPedido, "4");
    ASSERT_TRUE(pedidos.fill(8 * 1024));
    const QString arquivo = QDir::cleanPath(pasta.filePath("PEDIDOS/26-03-15_10-00_PEDIDO_MODELO_LJ01.csv"));
    clickAt(tela.findChild<QPushButton*>("CMD_FECHA_PEDIDO"));
    clickAt(tela.findChild<QRadioButton*>("OPT_FORNECEDOR"));
    ui.answerInputBox(QString()); // the supplier mail, should it be offered
    clickAt(tela.findChild<QPushButton*>("CMD_CONFIRMA"));
    EXPECT_EQ(ui.lastPrompt(),
              QString::fromUtf8("Não foi possível gravar o arquivo do fornecedor %1: sem espaço em disco\nNada foi enviado.").arg(arquivo));
    for (const QString& prompt : ui.prompts())
        EXPECT_FALSE(prompt.startsWith("Exportado para")) << prompt.toStdString();
    EXPECT_TRUE(ui.inputBoxes().isEmpty()) << "no mail offered";
    EXPECT_NE(tela.result(), int(QDialog::Accepted));
    EXPECT_EQ(QDir(pedidos.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".enchimento"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido").toInt(), 0);

    pedidos.makeRoom();
    ui.clear();
    ui.answerInputBox(QString());
    clickAt(tela.findChild<QPushButton*>("CMD_CONFIRMA"));
    EXPECT_TRUE(ui.prompts().contains("Exportado para " + arquivo)) << ui.prompts().join(" / ").toStdString();
    EXPECT_EQ(tela.result(), int(QDialog::Accepted));
    const QByteArray escrito = fileContents(arquivo);
    EXPECT_GT(escrito.size(), 16 * 1024);
    EXPECT_EQ(escrito.count("\r\n"), 282) << "the header and every line";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores WHERE arquivo = ?", {arquivo}).toInt(), 281);
}

TEST_F(OrderConfirmTest, SupplierFileInTheSixteenColumnLayout)
{
    execProdutos("UPDATE produtos SET descr = 'A Ração; Cães' WHERE codigo = 1");
    auto p = pedido({"2", "4", "0"});
    // Lines 1 and 2 go to the supplier now, line 3 has no quantity.
    p->rows().paint(Grid::Flex1, 1, 0, kUltimaColunaMarcada, CellColour::White, CellColour::WindowText);
    p->rows().setBack(Grid::Flex1, 2, 0, CellColour::Orange);
    p->rows().setText(Grid::FLEX2, 1, kVenda, "12,90");
    ASSERT_TRUE(p->ExportaPedidoFornecedor());
    EXPECT_EQ(QFileInfo(p->arquivoFornecedor).fileName(), "26-03-15_10-00_PEDIDO_MODELO_LJ01.csv");
    EXPECT_EQ(ui.lastPrompt(), "Exportado para " + p->arquivoFornecedor);
    const QByteArray bytes = fileContents(p->arquivoFornecedor);
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "LOJA;COD INTERNO;CODBAR;COD FORNECEDOR;DESCRICAO;MODELO;PEDIDO (UNIT);PESO;QTD POR FD/CX;VENDA UNITARIO;"
                         "CUSTO FINAL UNITARIO;CUSTO BASE UNITARIO;DESCONTO;IPI;MVA;FRETE\r");
    EXPECT_EQ(linhas[1], "LJ01;1;'078912345678;F-1;A Ra\xE7\xE3o  C\xE3" "es;MODELO;2un;1;12;12,90;5,00;0,00;0;0;0,00;0,0\r");
    EXPECT_TRUE(linhas[2].startsWith("LJ01;2;'7891234567890;;B PETISCO;MODELO;4un;"));
    EXPECT_TRUE(bytes.endsWith("0,0\r\n"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores WHERE arquivo = ?", {p->arquivoFornecedor}).toInt(), 3);
    // Box mode: the quantities in boxes, the next minute.
    p->setModoCaixa(true);
    umMinutoDepois();
    ASSERT_TRUE(p->ExportaPedidoFornecedor());
    const QList<QByteArray> caixas = fileContents(p->arquivoFornecedor).split('\n');
    EXPECT_TRUE(caixas[0].contains(";PEDIDO (CX/FD);"));
    EXPECT_TRUE(caixas[1].contains(";0,2cx/fd;"));
    // Each run has its file, and its lines recorded against it.
    EXPECT_EQ(arquivosPedidos().size(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores WHERE arquivo = ?", {p->arquivoFornecedor}).toInt(), 3);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 6);
}

// Two orders to one supplier confirmed in the same minute on the screen (FECHAR PEDIDO, "Enviar
// apenas ... FORNECEDOR", CONFIRMAR, with real clicks), the ways they were found: one clerk twice, the
// administrator twice, and two clerks of one shop both ways round, in a folder that gives its files
// the shop's group, whose files the group may write (umask 002) or only read (umask 022). The first
// is exported. The second is told the file of this minute exists and to confirm once the minute has
// turned; it records nothing, offers no mail and stays open, and the first order's file stays byte
// for byte. Confirmed the next minute, it goes with a file of its own, each file's lines recorded
// against it. The same with PEDIDOS on a stick (FAT, exFAT) that has no rename that never replaces and
// no links: the order goes there as it did before, and the second is refused as on a disk.
TEST_F(OrderConfirmTest, TwoOrdersToOneSupplierInOneMinuteNeverShareOneFile)
{
    constexpr uid_t admin = 0, clerk = OrdinaryUser::kClerk, other = OrdinaryUser::kOtherClerk;
    const struct {
        const char* what;
        uid_t first, second;
        mode_t umask;
        bool stick = false;
    } ways[] = {
        {"one clerk twice", clerk, clerk, 022},
        {"the administrator twice", admin, admin, 022},
        {"two clerks, the shop's group writing", clerk, other, 002},
        {"the same the other way round", other, clerk, 002},
        {"two clerks, the shop's group reading", clerk, other, 022},
        {"a stick, one clerk twice", clerk, clerk, 022, true},
        {"a stick, the administrator twice", admin, admin, 022, true},
        {"a stick, two clerks", clerk, other, 002, true},
    };
    {
        CentralDb pooled = dbProdutos(); // the session a clerk's program would have made at its start
        pooled.execute(QStringLiteral("SELECT 1"));
    }
    const auto abreTela = [](const char* quantidade) {
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = QStringLiteral("MODELO");
        auto tela = std::make_unique<Pedido_Valida_Grid>();
        tela->show();
        tela->pedido().rows().setText(Grid::Flex1, 1, kPedido, quantidade);
        return tela;
    };
    const auto confirma = [](Pedido_Valida_Grid& tela, uid_t conta, bool abreEnvio) {
        std::optional<OrdinaryUser> balconista;
        if (conta != admin && OrdinaryUser::possible())
            balconista.emplace(conta);
        QApplication::setActiveWindow(&tela);
        if (abreEnvio) {
            clickAt(tela.findChild<QPushButton*>("CMD_FECHA_PEDIDO"));
            clickAt(tela.findChild<QRadioButton*>("OPT_FORNECEDOR"));
        }
        clickAt(tela.findChild<QPushButton*>("CMD_CONFIRMA"));
    };
    const auto linhasDoArquivo = [](const QString& arquivo) {
        return valor("SELECT CONCAT(COUNT(*), ' ', MAX(pedido)) FROM pedidosFornecedores WHERE arquivo = ?", {arquivo}).toString();
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        if ((w.first != admin || w.second != admin) && !OrdinaryUser::possible())
            continue; // the clerks' ways need accounts of their own
        setClockForTests(QDateTime(QDate(2026, 12, 17), QTime(4, 9)));
        execProdutos("TRUNCATE pedidosFornecedores");
        execProdutos("TRUNCATE TelaPedido");
        QDir(pasta.filePath("PEDIDOS")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta.filePath("PEDIDOS")));
        if (OrdinaryUser::possible()) {
            ASSERT_TRUE(OrdinaryUser::shareWithShop(pasta.path()) && OrdinaryUser::shareWithShop(pasta.filePath("PEDIDOS"), true));
        }
        std::optional<NoLinkFolder> pendrive;
        if (w.stick)
            pendrive.emplace(pasta.filePath("PEDIDOS"));
        const UmaskScope mascara(w.umask);
        auto primeira = abreTela("5");
        auto segunda = abreTela("40");
        ui.clear();
        ui.answerInputBox(QString()); // no mail to the supplier
        confirma(*primeira, w.first, true);
        ASSERT_EQ(primeira->result(), int(QDialog::Accepted)) << ui.prompts().join(" / ").toStdString();
        const QString arquivo = QDir::cleanPath(pasta.filePath("PEDIDOS/26-12-17_04-09_PEDIDO_MODELO_LJ01.csv"));
        const QByteArray escrito = fileContents(arquivo);
        ASSERT_TRUE(escrito.contains(";5un;"));
        ASSERT_EQ(linhasDoArquivo(arquivo), "3 5.000");

        ui.clear();
        confirma(*segunda, w.second, true);
        EXPECT_EQ(ui.prompts(), QStringList{QString::fromUtf8("O arquivo do fornecedor %1 já existe: outro pedido a este fornecedor "
                                                              "foi confirmado neste mesmo minuto, e o arquivo dele fica como está.\n"
                                                              "Nada foi gravado nem enviado; confirme de novo quando o minuto virar.")
                                                .arg(arquivo)});
        EXPECT_TRUE(ui.inputBoxes().isEmpty()) << "no mail offered";
        EXPECT_TRUE(segunda->isVisible());
        EXPECT_NE(segunda->result(), int(QDialog::Accepted));
        EXPECT_EQ(fileContents(arquivo), escrito);
        EXPECT_EQ(arquivosPedidos(), QStringList{QFileInfo(arquivo).fileName()});
        EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 3);
        EXPECT_EQ(valor("SELECT COUNT(DISTINCT ChaveURL) FROM TelaPedido").toInt(), 1);

        umMinutoDepois();
        ui.clear();
        ui.answerInputBox(QString());
        confirma(*segunda, w.second, false);
        EXPECT_EQ(segunda->result(), int(QDialog::Accepted)) << ui.prompts().join(" / ").toStdString();
        const QString seguinte = QDir::cleanPath(pasta.filePath("PEDIDOS/26-12-17_04-10_PEDIDO_MODELO_LJ01.csv"));
        EXPECT_TRUE(fileContents(seguinte).contains(";40un;"));
        EXPECT_EQ(fileContents(arquivo), escrito);
        EXPECT_EQ(linhasDoArquivo(arquivo), "3 5.000");
        EXPECT_EQ(linhasDoArquivo(seguinte), "3 40.000");
        EXPECT_EQ(valor("SELECT COUNT(DISTINCT ChaveURL) FROM TelaPedido").toInt(), 2);
    }
}

TEST_F(OrderConfirmTest, BoxesOnlySupplierGetsBoxesAndTheGridStaysInUnits)
{
    execProdutos("UPDATE pedidosModelosDiretos SET obrigaCaixa = 1");
    auto p = pedido({"0", "0", "30"});
    ASSERT_TRUE(p->soCaixa);
    ASSERT_TRUE(p->ExportaPedidoFornecedor());
    const QList<QByteArray> linhas = fileContents(p->arquivoFornecedor).split('\n');
    EXPECT_TRUE(linhas[0].contains(";PEDIDO (CX/FD);"));
    EXPECT_TRUE(linhas[1].contains(";2,5cx/fd;"));
    EXPECT_FALSE(p->modoCaixa);
    EXPECT_EQ(celula(*p, 3, kPedido), "30");
    // The record has every line but the light-yellow ones, in the file's unit.
    p->rows().setBack(Grid::Flex1, 2, 0, CellColour::LightYellow);
    execProdutos("TRUNCATE pedidosFornecedores");
    umMinutoDepois();
    ASSERT_TRUE(p->ExportaPedidoFornecedor());
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(codigoBarra, '=', pedido) ORDER BY idpedidosFornecedores)"
                    " FROM pedidosFornecedores").toString(),
              "78912345678=0.000,7893=2.500");
}

TEST_F(OrderConfirmTest, CommaLayoutForThePremierOrigins)
{
    const struct {
        const char* origem;
        bool virgula;
    } casos[] = {{"PREMIER GOLDEN", true}, {"PREMIER SNACK", true}, {"PREMIER GOLD", false}, {"Premier", false}};
    for (const auto& c : casos) {
        auto p = pedido({"0", "0", "30"});
        p->origem = QString::fromLatin1(c.origem);
        p->rows().setText(Grid::Flex1, 3, kDescricao, "AREIA, FINA");
        p->setModoCaixa(true);
        ASSERT_TRUE(p->ExportaPedidoFornecedor());
        const QList<QByteArray> linhas = fileContents(p->arquivoFornecedor).split('\n');
        if (c.virgula) {
            EXPECT_EQ(linhas[0], "COD FORNECEDOR,PEDIDO (UNIT)\r") << c.origem;
            EXPECT_EQ(linhas[1], ",30,AREIA  FINA,7893\r") << c.origem;
        } else {
            EXPECT_EQ(linhas[0].count(';'), 15) << c.origem;
        }
    }
}

TEST_F(OrderConfirmTest, FileNamesKeepOnlySafeCharacters)
{
    const struct {
        const char* origem;
        const char* loja;
        const char* nome;
    } casos[] = {{"**CD FAUNORA**", "CD", "_PEDIDO_CDFAUNORA_CD.csv"}, {"A/B:C", "LJ01", "_PEDIDO_A_B_C_LJ01.csv"},
                 {"..\\..\\X", "../LJ", "_PEDIDO_______X____LJ.csv"}};
    for (const auto& c : casos) {
        auto p = pedido({"0", "0", "1"});
        p->origem = QString::fromLatin1(c.origem);
        p->loja = QString::fromLatin1(c.loja);
        ASSERT_TRUE(p->ExportaPedidoFornecedor());
        EXPECT_EQ(QFileInfo(p->arquivoFornecedor).fileName(), QStringLiteral("26-03-15_10-00") + c.nome);
        EXPECT_EQ(QFileInfo(p->arquivoFornecedor).absolutePath(), QDir(pasta.filePath("PEDIDOS")).absolutePath());
    }
}

TEST_F(OrderConfirmTest, SendFrameOnTheScreen)
{
    Parametro[0] = QStringLiteral("PEDIDO");
    Parametro[4] = QStringLiteral("MODELO");
    execProdutos("UPDATE nomeLoja SET preInaugura = 1 WHERE numLoja = 1");
    Pedido_Valida_Grid tela;
    auto* frame = tela.findChild<QGroupBox*>("Frame1");
    tela.findChild<QPushButton*>("CMD_FECHA_PEDIDO")->click();
    EXPECT_FALSE(frame->isHidden());
    for (const char* nome : {"CMD_FECHA_PEDIDO", "cmd_Exporta", "CMD_IMPORTA", "txt_periodo", "cmd_Calcula"})
        EXPECT_FALSE(tela.findChild<QWidget*>(nome)->isEnabled()) << nome;
    for (const char* nome : {"OPT_TUDO", "OPT_FORNECEDOR", "OPT_CD"})
        EXPECT_FALSE(tela.findChild<QWidget*>(nome)->isEnabled()) << nome;
    EXPECT_TRUE(tela.findChild<QRadioButton*>("opt_aprova")->isChecked());
    tela.findChild<QPushButton*>("CMD_CANCELAR")->click();
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(tela.findChild<QWidget*>("cmd_Calcula")->isEnabled());
    EXPECT_FALSE(tela.findChild<QWidget*>("OPT_TUDO")->isEnabled());
    // No to the cancel question keeps the frame and the screen.
    tela.findChild<QPushButton*>("CMD_FECHA_PEDIDO")->click();
    tela.findChild<QRadioButton*>("opt_recusar")->setChecked(true);
    ui.answerMsgBox(vbNo);
    tela.findChild<QPushButton*>("CMD_CONFIRMA")->click();
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(tela.result(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido").toInt(), 0);
    tela.findChild<QRadioButton*>("opt_Rascunho")->setChecked(true);
    tela.findChild<QPushButton*>("CMD_CONFIRMA")->click();
    EXPECT_EQ(tela.result(), int(QDialog::Accepted));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido WHERE status = 'RASCUNHO'").toInt(), 3);
    EXPECT_FALSE(tela.findChild<QWidget*>("cmd_gerarF9")->isVisibleTo(&tela));
    EXPECT_FALSE(tela.findChild<QWidget*>("cmd_Fornecedor")->isVisibleTo(&tela));
}

} // namespace
