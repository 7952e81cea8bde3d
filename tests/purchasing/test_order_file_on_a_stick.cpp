// The supplier order file on a stick (FAT, exFAT) or a share without links, where the name of the
// minute is claimed by an empty file that the order's file then replaces: an empty file under that
// name is told for what it is, never as another order confirmed.
#include "PurchasingTest.h"

#include "platform/FileWrite.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/NoLinkFolder.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

class OrderFileOnAStick : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, obrigaAprovacao) VALUES ('MODELO', 'x@y.example', 0)");
        produto(1, "A RACAO");
        produto(2, "B PETISCO");
        setClockForTests(QDateTime(QDate(2026, 12, 17), QTime(4, 9)));
    }
    // The order of MODELO, 5 of its first line, confirmed to the supplier on the screen with real
    // clicks by `conta` (FECHAR PEDIDO, "Enviar apenas ... FORNECEDOR", CONFIRMAR), no mail.
    std::unique_ptr<Pedido_Valida_Grid> confirmado(uid_t conta)
    {
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = QStringLiteral("MODELO");
        auto tela = std::make_unique<Pedido_Valida_Grid>();
        tela->show();
        tela->pedido().rows().setText(Grid::Flex1, 1, kPedido, "5");
        ui.clear();
        ui.answerInputBox(QString());
        const std::optional<OrdinaryUser> balconista = como(conta);
        QApplication::setActiveWindow(tela.get());
        clickAt(tela->findChild<QPushButton*>("CMD_FECHA_PEDIDO"));
        clickAt(tela->findChild<QRadioButton*>("OPT_FORNECEDOR"));
        clickAt(tela->findChild<QPushButton*>("CMD_CONFIRMA"));
        return tela;
    }
    static std::optional<OrdinaryUser> como(uid_t conta)
    {
        return conta != 0 ? std::make_optional<OrdinaryUser>(conta) : std::nullopt;
    }
    TempProgramFolder pasta;
};

// Under the name of the minute, on the stick: what a confirmation killed at its claim left (the same
// clerk's try again, or another clerk's), a claim another confirmation holds at that moment, and an
// empty file this clerk may not take (another clerk's private one, as an earlier version left it).
// The killed one's leftover is no file: the order is confirmed in its place. The others are told as
// what they are: nothing is recorded, the screen stays, and the other's file stays as it becomes.
TEST_F(OrderFileOnAStick, AnEmptyFileUnderTheMinutesNameIsToldForWhatItIs)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    constexpr uid_t clerk = OrdinaryUser::kClerk, other = OrdinaryUser::kOtherClerk;
    enum class Left { Killed, Held, Private };
    const QString sendoGravado = QString::fromUtf8(
        "O arquivo do fornecedor %1 está sendo gravado agora por outro pedido a este fornecedor, confirmado neste mesmo "
        "minuto.\nNada foi gravado nem enviado; confirme de novo quando o minuto virar.");
    const QString vazio = QString::fromUtf8(
        "O arquivo do fornecedor %1 está vazio: ficou de uma confirmação interrompida neste mesmo minuto e não pôde ser "
        "substituído.\nNada foi gravado nem enviado; confirme de novo quando o minuto virar.");
    const struct {
        const char* what;
        Left left;
        uid_t second;
        QString told; // empty: confirmed
    } cases[] = {
        {"killed at its claim, the same clerk again", Left::Killed, clerk, QString()},
        {"killed at its claim, another clerk", Left::Killed, other, QString()},
        {"a claim another confirmation holds", Left::Held, other, sendoGravado},
        {"another clerk's private empty file", Left::Private, clerk, vazio},
    };
    const QString arquivo = QDir::cleanPath(pasta.filePath("PEDIDOS/26-12-17_04-09_PEDIDO_MODELO_LJ01.csv"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        execProdutos("TRUNCATE pedidosFornecedores");
        QDir(pasta.filePath("PEDIDOS")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta.filePath("PEDIDOS")));
        ASSERT_TRUE(OrdinaryUser::shareWithShop(pasta.path()) && OrdinaryUser::shareWithShop(pasta.filePath("PEDIDOS"), true));
        const NoLinkFolder pendrive(pasta.filePath("PEDIDOS"));
        const UmaskScope mascara(002);
        std::optional<RunAtClaim> primeira;
        if (c.left == Left::Private) {
            ASSERT_TRUE(writeWholeFile(arquivo, QByteArray()) && OrdinaryUser::give(arquivo, other, 0600, other));
        } else {
            primeira.emplace([&] {
                const auto balconista = como(clerk);
                return writeNewFile(arquivo, "PRIMEIRO", nullptr); // as the confirmation writes its file
            }, c.left == Left::Killed ? -1 : 3000);
            ASSERT_TRUE(primeira->atClaim());
            if (c.left == Left::Killed)
                primeira->kill();
        }
        const auto tela = confirmado(c.second);
        if (c.told.isEmpty()) {
            EXPECT_EQ(tela->result(), int(QDialog::Accepted)) << ui.prompts().join(" / ").toStdString();
            EXPECT_TRUE(fileContents(arquivo).contains(";5un;"));
            EXPECT_EQ(valor("SELECT MAX(pedido) FROM pedidosFornecedores WHERE arquivo = ?", {arquivo}).toDouble(), 5.0);
            continue;
        }
        EXPECT_EQ(ui.prompts(), QStringList{c.told.arg(arquivo)});
        EXPECT_TRUE(tela->isVisible());
        EXPECT_NE(tela->result(), int(QDialog::Accepted));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 0);
        if (primeira) {
            EXPECT_TRUE(primeira->wrote());
            EXPECT_EQ(fileContents(arquivo), "PRIMEIRO");
        }
    }
}

} // namespace
