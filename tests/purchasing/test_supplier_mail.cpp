// The supplier order mail: its subject, sender and body as composed from the preview's hand-over,
// and the mail itself through the purchasing mailbox to an SMTP peer speaking TLS from the first byte.
#include "PurchasingTest.h"

#include "platform/ScreenRegistry.h"
#include "purchasing/SupplierMail.h"
#include "support/SmtpPeer.h"
#include "support/ProgramFolder.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace faunora;
using namespace faunora::test;

namespace {

// Checks the order mail at two levels over one fixture. The first test calls the composing
// functions directly with a fixed date. The second fills Parametro, opens the modal form and reads
// what a local peer received. SetUp gives both tests the CD store's invoicing text, the web host
// and the invoice inbox, while the mailbox variables are set only where apontaPara is called.
// TearDown clears every name in this list, so a variable a test sets must stand here or it leaks
// into later tests of the process.
const QStringList kContaCompras = {"FAUNORA_SMTP_COMPRAS_SERVER", "FAUNORA_SMTP_COMPRAS_PORT", "FAUNORA_SMTP_COMPRAS_USER",
                                   "FAUNORA_SMTP_COMPRAS_PASSWORD", "FAUNORA_SMTP_CA_FILE", "FAUNORA_WEB_HOST", "FAUNORA_NFE_INBOX"};

class SupplierMail : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is tested again
        // here before the database is touched.
        if (IsSkipped())
            return;
        // An UPDATE adds no row: the CD store must already exist, or DadosLoja would find nothing
        // to put under the invoicing heading.
        execProdutos("UPDATE nomeLoja SET DADOS = 'Faunora Distribuicao - CNPJ 11.222.333/0007-90' WHERE nomeLive = 'CD'");
        qputenv("FAUNORA_WEB_HOST", "web.teste");
        qputenv("FAUNORA_NFE_INBOX", "nfe@entrada.teste");
    }
    void TearDown() override
    {
        for (const QString& s : kContaCompras)
            qunsetenv(s.toLatin1());
        PurchasingTest::TearDown();
    }
    static SupplierMailHandOver pedido(const QString& loja = QStringLiteral("CD"), const QString& comentario = QString())
    {
        return {"fornecedor@mordida.example; copia@mordida.example", loja, QString(), "20260315100000123", "MORDIDA", comentario};
    }
    // Needs a peer that is already running, since the port is read from it. The CA file is left
    // out so that a test can first try the connection without trust.
    static void apontaPara(const SmtpPeer& peer)
    {
        qputenv("FAUNORA_SMTP_COMPRAS_SERVER", "127.0.0.1");
        qputenv("FAUNORA_SMTP_COMPRAS_PORT", QByteArray::number(peer.port()));
        qputenv("FAUNORA_SMTP_COMPRAS_USER", peer.user().toUtf8());
        qputenv("FAUNORA_SMTP_COMPRAS_PASSWORD", peer.password().toUtf8());
    }
};

TEST_F(SupplierMail, SubjectSenderAndTheTwentyThreeLines)
{
    // The one-digit hour, minute and second show the zero padding: 9, 5, 7 becomes 09:05:07 in the
    // subject.
    const MailFields f = supplierMailFields(pedido("CD", "entregar pela manhã"), DadosLoja("CD"), QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7)));
    EXPECT_EQ(f.subject, "Pedido - Faunora - CD >> MORDIDA - 15/03/2026 - 09:05:07");
    EXPECT_EQ(f.fromName, "Faunora - CD");
    // No mailbox variable is set in this test, so the account, port and TLS flag checked here are
    // the defaults.
    EXPECT_EQ(f.fromEmail, "compras@faunora.com.br");
    EXPECT_EQ(f.username, f.fromEmail);
    EXPECT_EQ(f.port, "465");
    EXPECT_TRUE(f.ssl);
    EXPECT_EQ(f.password, "K7264nublox#") << "the built-in value stays the default";
    // The split keeps the empty piece after the last line end, so 23 endings give 24 pieces.
    const QStringList linhas = f.message.split("\r\n");
    ASSERT_EQ(linhas.size(), 24) << "23 lines, each ended";
    EXPECT_EQ(linhas.last(), "");
    EXPECT_EQ(linhas[0], "<<Não Responda esse email>>");
    EXPECT_EQ(linhas[3], "Observação: entregar pela manhã ");
    EXPECT_EQ(linhas[10], "Confira com atenção os valores de custo e venda. Divergencias de preços e tributos poderão acarretar em "
                          "rejeição automatica da Nota Fiscal.Caso tenha divergencias, entre em contato com o responsável pelo "
                          "pedido para que os ajustes sejam feitos antes do faturamento. ");
    EXPECT_EQ(linhas[12], "Verifique o pedido através do Anexo, ou pelo link http://web.teste/pedido.php?id=20260315100000123  ");
    EXPECT_EQ(linhas[14], "*** Favor Atualizar EMAIL de NFE para nfe@entrada.teste  ");
    EXPECT_EQ(linhas[17], "Dados para FATURAMENTO ");
    EXPECT_EQ(linhas[18], "Faunora Distribuicao - CNPJ 11.222.333/0007-90");
    EXPECT_EQ(linhas[22], "Faunora ");
    // One space stands on each side of the comment, so an empty comment leaves two after the
    // colon.
    EXPECT_EQ(supplierMailBody(pedido(), QString()).split("\r\n")[3], "Observação:  ");
    // A store without its row (or without data) leaves the invoicing block empty.
    EXPECT_EQ(DadosLoja("NAO EXISTE"), "");
    EXPECT_EQ(DadosLoja("LJ01"), "");
}

TEST_F(SupplierMail, TheFormSendsOverImplicitTlsWithTheOrderFile)
{
    SmtpPeer peer(QStringLiteral("compras@faunora.com.br"), QStringLiteral("senha-compras"), SmtpPeerTls::Implicit);
    ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
    apontaPara(peer);
    // An untrusted certificate is refused: nothing is sent.
    const SendResult recusado = SendMail("a@b.example", "x", "F<compras@faunora.com.br>", "corpo", "127.0.0.1", peer.port(),
                                         peer.user(), peer.password(), QString(), true);
    EXPECT_FALSE(recusado.ok);
    // Set only after the refused attempt, which would otherwise find the certificate trusted. That
    // attempt must leave no message, because the first one received is taken below as the form's.
    qputenv("FAUNORA_SMTP_CA_FILE", peer.certificateFile().toUtf8());

    TempProgramFolder pasta;
    const QString arquivo = pasta.filePath("PEDIDOS/MORDIDA_CD.csv");
    // QFile creates no folders, so PEDIDOS has to exist before the open.
    QDir(pasta.path()).mkpath("PEDIDOS");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7891;12\r\n");
    // Closing flushes the buffered line to disk before the form attaches the file.
    f.close();
    const SupplierMailHandOver p = pedido();
    // The position is the Parametro index the form reads: recipients, store, file, key, model,
    // comment. The file and the comment replace the empty ones of the hand-over.
    const QString partes[] = {p.para, p.loja, arquivo, p.chaveUrl, p.modelo, QStringLiteral("urgente")};
    for (int i = 0; i < 6; ++i)
        Parametro[i] = partes[i];
    QString status;
    QString titulo;
    setScreenShowHook([&](QWidget* tela, bool) {
        titulo = tela->windowTitle();
        auto* rotulo = tela->findChild<QLabel*>("Label2");
        // The label is read as the dialog finishes, while it still exists. The screen must be a
        // QDialog holding a QLabel named Label2.
        QObject::connect(static_cast<QDialog*>(tela), &QDialog::finished, [&status, rotulo] { status = rotulo->text(); });
        return false;
    });
    openScreenModal(QStringLiteral("Pedido_Valida_EnviaEmail"));
    // The hook holds references to this test's locals, so it must not outlive them.
    setScreenShowHook(nullptr);
    EXPECT_EQ(titulo, "SendMail v1.0");
    EXPECT_EQ(status, "Message sent!");
    // Stops the test when nothing arrives, as first() needs a non-empty list.
    ASSERT_TRUE(peer.waitForMessages(1, 5000));
    const ReceivedMail mail = peer.messages().first();
    // The semicolon-separated recipients become two envelope addresses, without the space between
    // them.
    EXPECT_EQ(mail.rcptTos, (QStringList{"fornecedor@mordida.example", "copia@mordida.example"}));
    EXPECT_EQ(mail.login, "compras@faunora.com.br");
    EXPECT_EQ(mail.mailFrom, "compras@faunora.com.br");
    EXPECT_TRUE(mail.content.contains("Faunora - CD")) << mail.content.toStdString();
    EXPECT_TRUE(mail.content.contains("<compras@faunora.com.br>"));
    EXPECT_TRUE(mail.content.contains("MORDIDA_CD.csv"));
    EXPECT_TRUE(mail.content.contains("Pedido - Faunora - CD >> MORDIDA - 15/03/2026 - 10:00:00"));
}

} // namespace
