// An order awaiting approval confirmed from two computers: the first takes it, the second is told what
// became of it and writes nothing (no request line, no supplier file, no record, no saved line).
#include "PurchasingTest.h"

#include "platform/ConnectionText.h"
#include "platform/ScreenRegistry.h"
#include "platform/SqlSession.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/Controls.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"

#include <QDialog>

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

using E = OrderPreview::EnvioPedido;

constexpr int kLinhasDoPedido = 21;
const QString kChave = QStringLiteral("2026/03/15 10:00:00");
const QString kEnviadoPorOutro = QStringLiteral("Este pedido já foi enviado por outro computador. Nada foi gravado nem enviado deste "
                                                "computador; a lista de pedidos mostra como ele está agora.");

class OrderApprovalTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, TempoEstoqueSugerido, obrigaAprovacao)"
                     " VALUES ('MODELO', 'compras@fornecedor.example', 30, 0)");
        for (int c = 1; c <= kLinhasDoPedido; ++c)
            produto(c, QStringLiteral("PRODUTO %1").arg(c, 2, 10, QLatin1Char('0')));
        pedidoPendente();
    }
    // Store 3 sends its order of 21 lines for approval at 10:00; the centre approves it.
    void pedidoPendente()
    {
        truncateTables({"faunoradb2.TelaPedido", "faunoradb2.pedidosFornecedores", "faunoradb2.pedidos"});
        setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        numLoja = 3;
        auto loja = std::make_unique<OrderPreview>();
        novoPedido(*loja, QStringLiteral("MODELO"));
        for (int r = 1; r <= loja->rows().lastRow(); ++r)
            loja->rows().setText(Grid::Flex1, r, kPedido, QString::number(r));
        EXPECT_TRUE(loja->Confirma(E::Aprovacao));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido WHERE status = 'APROVAR' AND Loja = 'LJ03'").toInt(), kLinhasDoPedido);
        numLoja = 50;
        ui.clear();
    }
    // The hand-over of the order manager's "Visualizar Selecionado" on the pending order.
    static void entregaPendente()
    {
        Parametro[0] = QStringLiteral("APROVAR");
        Parametro[1] = savedOrderCondition({kChave, QStringLiteral("MODELO"), QStringLiteral("LJ03")});
        Parametro[2] = QStringLiteral("PEDIDO AGUARDANDO APROVAÇÃO");
        Parametro[3] = kChave;
        Parametro[4] = QStringLiteral("MODELO");
    }
    // The pending order opened at the centre as saved (No to both questions of the opening).
    std::unique_ptr<OrderPreview> abrePendente()
    {
        entregaPendente();
        ui.answerMsgBox(vbNo);
        ui.answerMsgBox(vbNo);
        auto p = std::make_unique<OrderPreview>();
        p->abre();
        EXPECT_EQ(p->rows().lastRow(), kLinhasDoPedido);
        return p;
    }
    QStringList arquivos() const { return QDir(pasta.filePath("PEDIDOS")).entryList(QDir::Files); }
    static int pedidosNoEstado(const QString& estado)
    {
        return valor("SELECT COUNT(DISTINCT idTelaPedido) FROM TelaPedido WHERE status = ?", {estado}).toInt();
    }
    static int linhas(const QString& tabela) { return valor("SELECT COUNT(*) FROM " + tabela).toInt(); }
    bool disse(const QString& trecho) const
    {
        for (const QString& p : ui.prompts())
            if (p.contains(trecho))
                return true;
        return false;
    }

    TempProgramFolder pasta;
};

// What the first computer did with the order decides what the second reads; the second's own
// changes (its first line retyped) go nowhere.
TEST_F(OrderApprovalTest, TheSecondConfirmationOfAPendingOrderIsToldWhatBecameOfItAndWritesNothing)
{
    struct Caso {
        E primeiro;
        const char* estado;
        const char* dito;
    };
    const Caso casos[] = {
        {E::Tudo, "ENVIADO", "Este pedido já foi enviado por outro computador."},
        {E::Recusa, "CANCELADO", "Este pedido já foi recusado por outro computador."},
        {E::Aprovacao, "APROVAR", "Este pedido já foi salvo de novo por outro computador."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        pedidoPendente();
        auto primeiro = abrePendente();
        auto segundo = abrePendente();
        segundo->rows().setText(Grid::Flex1, 1, kPedido, "99");
        setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 5 + int(&c - casos)))); // a supplier file of its own
        if (c.primeiro == E::Recusa)
            ui.answerMsgBox(vbYes); // the refusal's question
        ui.answerInputBox("");      // no mail to the supplier
        ASSERT_TRUE(primeiro->Confirma(c.primeiro)) << ui.lastPrompt().toStdString();
        const int arquivosDoPrimeiro = arquivos().size();
        const int registrosDoPrimeiro = linhas("pedidosFornecedores");
        ui.clear();

        EXPECT_FALSE(segundo->Confirma(E::Tudo));
        ASSERT_EQ(ui.msgBoxes().size(), 1) << ui.prompts().join('\n').toStdString();
        EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8(c.dito))) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(ui.lastPrompt().contains("Nada foi gravado nem enviado deste computador"));
        EXPECT_TRUE(ui.inputBoxes().isEmpty());
        EXPECT_TRUE(segundo->tomadoPorOutro);
        EXPECT_EQ(segundo->estado, c.estado);
        EXPECT_FALSE(segundo->edicaoHabilitada);
        EXPECT_TRUE(segundo->arquivoFornecedor.isEmpty());
        // Once taken, the preview sends nothing however often it is confirmed.
        EXPECT_FALSE(segundo->Confirma(E::Tudo));

        EXPECT_EQ(pedidosNoEstado(c.estado), 1);
        EXPECT_EQ(linhas("TelaPedido"), kLinhasDoPedido);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido WHERE Pedido = 99").toInt(), 0);
        EXPECT_EQ(arquivos().size(), arquivosDoPrimeiro);
        EXPECT_EQ(linhas("pedidosFornecedores"), registrosDoPrimeiro);
    }
}

TEST_F(OrderApprovalTest, ApprovedTwiceTheOrderGoesToTheSupplierOnce)
{
    auto primeiro = abrePendente();
    auto segundo = abrePendente();
    ui.answerInputBox("");
    ASSERT_TRUE(primeiro->Confirma(E::Tudo));
    EXPECT_TRUE(disse("Atualizado com Sucesso"));
    const QStringList arquivo = arquivos();
    ASSERT_EQ(arquivo.size(), 1);
    const QByteArray conteudo = fileContents(pasta.filePath("PEDIDOS/" + arquivo.first()));
    ui.clear();

    segundo->rows().setText(Grid::Flex1, 1, kPedido, "99");
    EXPECT_FALSE(segundo->Confirma(E::Tudo));
    EXPECT_EQ(ui.prompts(), QStringList{kEnviadoPorOutro});
    // One order sent, one supplier file (the first's, untouched), one record of its 21 lines.
    EXPECT_EQ(pedidosNoEstado("ENVIADO"), 1);
    EXPECT_EQ(pedidosNoEstado("APROVAR"), 0);
    EXPECT_EQ(linhas("TelaPedido"), kLinhasDoPedido);
    EXPECT_EQ(arquivos(), arquivo);
    EXPECT_EQ(fileContents(pasta.filePath("PEDIDOS/" + arquivo.first())), conteudo);
    EXPECT_EQ(linhas("pedidosFornecedores"), kLinhasDoPedido);
}

// Another computer's confirmation on a connection of its own (its own thread): it takes the pending
// order and saves it as sent, then holds its transaction open until this computer's confirmation
// waits for the order's lines, and commits or rolls back.
class OutroComputadorAprova {
public:
    explicit OutroComputadorAprova(bool confirma)
    {
        std::promise<int> tomado;
        m_tomadas = tomado.get_future();
        m_thread = std::thread([confirma, tomado = std::move(tomado)]() mutable {
            CentralDb db(testCnStringProdutos());
            Transaction t(db);
            tomado.set_value(db.execute("DELETE FROM TelaPedido WHERE idTelaPedido = ? AND Modelo = 'MODELO' AND Loja = 'LJ03'"
                                        " AND status = 'APROVAR'",
                                        {kChave}));
            db.execute("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, status, CodLive, Pedido)"
                       " VALUES ('2026/03/15 10:00:05', 'MODELO', 'LJ03', 'ENVIADO', 1, 1)");
            QElapsedTimer esperou;
            esperou.start();
            while (esperou.elapsed() < 20000 && db.scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                                          " WHERE INFO LIKE 'DELETE FROM TelaPedido%'").toInt() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (confirma)
                t.commit();
        });
    }
    ~OutroComputadorAprova() { m_thread.join(); }
    int linhasTomadas() { return m_tomadas.get(); }

private:
    std::future<int> m_tomadas;
    std::thread m_thread;
};

TEST_F(OrderApprovalTest, TwoComputersRaceForOnePendingOrderAndTheOneThatTakesItFirstDecides)
{
    for (const bool outroConfirma : {true, false}) {
        SCOPED_TRACE(outroConfirma ? "the other commits" : "the other rolls back");
        pedidoPendente();
        auto este = abrePendente();
        ui.answerInputBox("");
        bool confirmado = false;
        {
            OutroComputadorAprova outro(outroConfirma);
            ASSERT_EQ(outro.linhasTomadas(), kLinhasDoPedido);
            confirmado = este->Confirma(E::Tudo); // waits for the other's transaction to end
        }
        EXPECT_EQ(confirmado, !outroConfirma);
        if (outroConfirma) {
            EXPECT_EQ(ui.lastPrompt(), kEnviadoPorOutro);
            EXPECT_FALSE(disse("Atualizado com Sucesso"));
            EXPECT_TRUE(arquivos().isEmpty());
            EXPECT_EQ(linhas("pedidosFornecedores"), 0);
            EXPECT_EQ(linhas("TelaPedido"), 1); // the other's
        } else {
            EXPECT_TRUE(disse("Atualizado com Sucesso"));
            EXPECT_EQ(arquivos().size(), 1);
            EXPECT_EQ(linhas("pedidosFornecedores"), kLinhasDoPedido);
            EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido WHERE status = 'ENVIADO' AND idTelaPedido = ?", {kChave}).toInt(),
                      kLinhasDoPedido);
        }
        EXPECT_EQ(pedidosNoEstado("APROVAR"), 0);
        EXPECT_EQ(pedidosNoEstado("ENVIADO"), 1);
    }
}

// Two buyers on two screens: FECHAR PEDIDO, "Enviar TUDO", CONFIRMAR, with real clicks. The first
// screen closes sent; the second tells its buyer and closes too, so the manager's list behind it is
// read again as the order now stands.
TEST_F(OrderApprovalTest, TwoScreensApproveOneOrderWithRealClicks)
{
    auto abreTela = [this] {
        entregaPendente();
        ui.answerMsgBox(vbNo);
        ui.answerMsgBox(vbNo);
        auto* tela = dynamic_cast<Pedido_Valida_Grid*>(createScreen(QStringLiteral("Pedido_Valida_Grid")));
        EXPECT_NE(tela, nullptr);
        tela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
        return std::unique_ptr<Pedido_Valida_Grid>(tela);
    };
    auto envia = [](Pedido_Valida_Grid* tela) {
        tela->activateWindow();
        clickAt(child<QWidget>(tela, "CMD_FECHA_PEDIDO"));
        clickAt(child<QWidget>(tela, "OPT_TUDO"));
        clickAt(child<QWidget>(tela, "CMD_CONFIRMA"));
    };
    auto primeira = abreTela();
    auto segunda = abreTela();
    ui.answerInputBox("");
    envia(primeira.get());
    EXPECT_EQ(primeira->result(), int(QDialog::Accepted));
    EXPECT_TRUE(primeira->isHidden());
    EXPECT_TRUE(disse("Atualizado com Sucesso"));
    ui.clear();

    envia(segunda.get());
    EXPECT_EQ(ui.prompts(), QStringList{kEnviadoPorOutro});
    EXPECT_EQ(segunda->result(), int(QDialog::Rejected));
    EXPECT_TRUE(segunda->isHidden());
    EXPECT_EQ(pedidosNoEstado("ENVIADO"), 1);
    EXPECT_EQ(linhas("TelaPedido"), kLinhasDoPedido);
    EXPECT_EQ(arquivos().size(), 1);
    EXPECT_EQ(linhas("pedidosFornecedores"), kLinhasDoPedido);
}

} // namespace
