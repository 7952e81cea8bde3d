// The product photos of the order preview: the photo frame, the fetch of one line's photo or of
// every line's from the photo server (an HTTP peer on loopback), the wrong-photo notice through the
// mail window (an SMTP peer) and the photo window on a double-click.
#include "PurchasingTest.h"

#include "imaging/PictureBox.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/OrderPhotos.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/Controls.h"
#include "support/HttpStub.h"
#include "support/Pictures.h"
#include "support/RealEvents.h"
#include "support/ProgramFolder.h"
#include "support/SmtpPeer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace faunora {
// Declared here by hand. The wrong-photo test calls it so that the real mail window can be opened
// by its name.
void registerMessagingScreens();
}

using namespace faunora;
using namespace faunora::test;

namespace {

// Builds the order preview over three products, a temporary program folder and a local HTTP server
// in place of the photo server. Photos are files in FOTOS_PRODUTOS named after the barcode:
// gravaFoto() puts one there, the download buttons write others, and leFoto() reads them back.
// What the user would see is checked by the colour of single pixels of Picture1. The windows
// opened along the way are noted by name in shown, and the mail window alone really runs.
class OrderPhotosTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, TempoEstoqueSugerido, obrigaAprovacao) VALUES ('MODELO', 30, 0)");
        produto(1, "A RACAO"); // barcode 7891
        produto(2, "B PETISCO");
        produto(3, "C AREIA");
        nomeLive = QStringLiteral("LJ01");
        // The stub's port is known only at run time, so the address reaches the program through
        // the environment.
        qputenv("FAUNORA_PHOTO_HOST", QStringLiteral("127.0.0.1:%1").arg(stub.port()).toLatin1());
        qputenv("FAUNORA_PHOTO_TIMEOUT", "2");
        QDir(folder.path()).mkpath("FOTOS_PRODUTOS");
        // The registry can already hold this name from an earlier test or from the program, so the
        // plain dialog is added only when it is missing.
        if (!screenExists(QStringLiteral("CadastroProdutoFoto")))
            registerScreen(QStringLiteral("CadastroProdutoFoto"), [](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(QStringLiteral("CadastroProdutoFoto"));
                return d;
            });
        setScreenShowHook([this](QWidget* w, bool) {
            // Noted before the decision below, so the mail window is in the list as well.
            shown << w->objectName();
            // The mail window runs for real: it sends by itself and closes.
            return w->objectName() != QLatin1String("EnviaEmailChamada");
        });
        // Filled before the window is built, which is how the preview learns what kind of order
        // and which model it is for.
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = QStringLiteral("MODELO");
        tela = std::make_unique<Pedido_Valida_Grid>();
    }
    void TearDown() override
    {
        // The window goes while the hook, the server and the folder still exist. The hook holds
        // this fixture's address, so it has to be taken out before the fixture ends.
        tela.reset();
        setScreenShowHook(nullptr);
        qunsetenv("FAUNORA_PHOTO_HOST");
        qunsetenv("FAUNORA_PHOTO_TIMEOUT");
        nomeLive.clear();
        PurchasingTest::TearDown();
    }

    QString arquivo(const QString& codBarra) const { return folder.filePath("FOTOS_PRODUTOS/" + codBarra + ".png"); }
    void gravaFoto(const QString& codBarra, const QByteArray& bytes)
    {
        QFile f(arquivo(codBarra));
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray leFoto(const QString& codBarra) { return fileContents(arquivo(codBarra)); }
    PictureBox* caixa() { return child<PictureBox>(tela.get(), "Picture1"); }
    // Forces the alpha to opaque, as QColor::rgb() has it, so that pixels of an image with or
    // without alpha compare equal to a plain colour.
    QRgb ponto(int x, int y) { return caixa()->image().pixel(x, y) | 0xFF000000u; }
    QRgb centro() { return ponto(caixa()->innerWidth() / 2, caixa()->innerHeight() / 2); }
    void vaiParaLinha(int linha)
    {
        QTableView* g = tela->grade(Grid::Flex1);
        // Lines are counted from 1 in these tests and rows from 0 in the model.
        g->setCurrentIndex(g->model()->index(linha - 1, kDescricao));
    }
    void clica(const char* nome) { child<QPushButton>(tela.get(), nome)->click(); }
    // A person's click on the line's description.
    void clicaNaLinha(int linha)
    {
        QTableView* g = tela->grade(Grid::Flex1);
        const QRect celula = g->visualRect(g->model()->index(linha - 1, kDescricao));
        // Goes to the viewport, where the cells are, and in its coordinates, which are also those
        // of visualRect().
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
    }
    // The empty box's checkerboard: white and back-colour squares of 32 pixels from the corner.
    bool mostraTabuleiro() { return ponto(5, 5) == QColor(Qt::white).rgb() && ponto(40, 5) == caixa()->backColor().rgb(); }

    // Members are destroyed from the last to the first, so a window still alive would go before
    // the server and the folder it uses.
    TempProgramFolder folder;
    HttpStub stub;
    QStringList shown;
    std::unique_ptr<Pedido_Valida_Grid> tela;
};

TEST_F(OrderPhotosTest, ImagemNarrowsTheGridAndThePhotoFollowsTheLine)
{
    gravaFoto("7891", png(100, 50, Qt::red));
    gravaFoto("7893", "not a picture at all, though long enough to be tried by every reader of the library");
    QTableView* principal = tela->grade(Grid::Flex1);
    auto* quadro = child<QWidget>(tela.get(), "Frame_FOTO");
    EXPECT_TRUE(quadro->isHidden());
    tela->alternaPrecos();
    clica("CMD_FOTO");
    EXPECT_FALSE(quadro->isHidden());
    EXPECT_TRUE(tela->grade(Grid::FLEX2)->isHidden());
    EXPECT_EQ(principal->width(), twips(9285));
    // A width of 0 takes the barcode and model columns out of the narrowed grid; the second click
    // on CMD_FOTO gives them their widths back.
    EXPECT_EQ(principal->columnWidth(kCodBarra), 0);
    EXPECT_EQ(principal->columnWidth(kModelo), 0);
    // The first line's wide photo fills the box's width, centred from top to bottom.
    EXPECT_EQ(centro(), QColor(Qt::red).rgb());
    EXPECT_EQ(ponto(2, caixa()->innerHeight() / 2), QColor(Qt::red).rgb());
    // A point near the top edge, in the strip that the wide photo leaves free.
    EXPECT_NE(ponto(caixa()->innerWidth() / 2, 2), QColor(Qt::red).rgb());
    // A line without a file empties the box, which shows its checkerboard; nothing is fetched. The
    // next photo lies on the checkerboard again.
    tela->show();
    clicaNaLinha(2);
    EXPECT_TRUE(mostraTabuleiro());
    EXPECT_NE(centro(), QColor(Qt::red).rgb());
    clicaNaLinha(1);
    EXPECT_EQ(centro(), QColor(Qt::red).rgb());
    EXPECT_TRUE(mostraTabuleiro()) << "above the wide photo";
    // A file the image library refuses does not leave the previous product's photo.
    clicaNaLinha(3);
    EXPECT_NE(centro(), QColor(Qt::red).rgb());
    // Moving between lines only reads the folder, even where the file is missing or unreadable.
    EXPECT_EQ(stub.requestCount(), 0);
    clica("CMD_FOTO");
    EXPECT_TRUE(quadro->isHidden());
    EXPECT_EQ(principal->width(), twips(14775));
    EXPECT_EQ(principal->columnWidth(kCodBarra), twips(1800));
    EXPECT_EQ(principal->columnWidth(kModelo), twips(gridColumns(Grid::Flex1, Hoje())[kModelo].width));
    EXPECT_TRUE(tela->grade(Grid::FLEX2)->isHidden());
    EXPECT_TRUE(tela->grade(Grid::Flex_Giro)->isHidden());
    EXPECT_TRUE(tela->grade(Grid::Flex_Classificadores)->isHidden());
}

TEST_F(OrderPhotosTest, AtualizaFotoItemKeepsTheOldFileOnAnErrorAnswer)
{
    tela->alternaFoto();
    vaiParaLinha(2);
    // The standing answer, given to each request until another respond() replaces it.
    stub.respond(200, png(20, 20, Qt::green), "image/png");
    clica("cmd_AtualizaFoto");
    EXPECT_EQ(stub.requests().last().target, "/500x500/7892.png");
    EXPECT_EQ(centro(), QColor(Qt::green).rgb());
    // The good file's bytes, kept to compare after each failure.
    const QByteArray boa = leFoto("7892");
    // The second case answers 200 with a page instead of a picture, so the status alone cannot
    // decide whether the old file is replaced.
    for (auto [status, corpo] : {std::pair{404, QByteArray("nao achado")}, std::pair{200, QByteArray("<html>erro</html>")}}) {
        // Without this, a message left from the first case could satisfy the check in the second.
        ui.clear();
        stub.respond(status, corpo, "text/html");
        clica("cmd_AtualizaFoto");
        EXPECT_EQ(leFoto("7892"), boa) << status;
        EXPECT_EQ(centro(), QColor(Qt::green).rgb()) << status;
        EXPECT_TRUE(ui.lastPrompt().contains("A foto anterior foi mantida")) << ui.lastPrompt().toStdString();
    }
}

TEST_F(OrderPhotosTest, AtualizaTodasFotosStopsAtTheFirstFailure)
{
    tela->alternaFoto();
    // Queued answers are used first and in order: blue for 7891, then 404 for 7892. The green one
    // set by respond() waits behind them, so a loop that went on would fetch 7893 and leave its
    // file.
    stub.enqueue({200, png(10, 10, Qt::blue), "image/png"});
    stub.enqueue({404, "nao achado", "text/plain"});
    stub.respond(200, png(10, 10, Qt::green), "image/png");
    clica("cmd_AtualizaTodasFotos");
    ASSERT_EQ(stub.requestCount(), 2);
    EXPECT_EQ(stub.requests()[0].target, "/500x500/7891.png");
    EXPECT_EQ(stub.requests()[1].target, "/500x500/7892.png");
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().contains("7892")) << ui.lastPrompt().toStdString();
    EXPECT_EQ(tela->grade(Grid::Flex1)->currentIndex().row(), 1);
    EXPECT_FALSE(leFoto("7891").isEmpty());
    // There was no earlier photo of 7892, and the failed download must not leave a file in its
    // place.
    EXPECT_FALSE(QFile::exists(arquivo("7892")));
    EXPECT_FALSE(QFile::exists(arquivo("7893")));
    // Without a failure every line gets its photo, the last one shown.
    stub.clearRequests();
    // The queue is used up, so all three lines now receive the green picture.
    clica("cmd_AtualizaTodasFotos");
    EXPECT_EQ(stub.requestCount(), 3);
    EXPECT_EQ(centro(), QColor(Qt::green).rgb());
}

TEST_F(OrderPhotosTest, WrongPhotoNoticeAsksTwiceAndMailsFourLines)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
    registerMessagingScreens();
    // Directs the mail account to the local peer, so the message sent below arrives there.
    pointMailAccountAt(peer);
    stub.respond(200, png(10, 10, Qt::green), "image/png");
    vaiParaLinha(2);
    // No at the second question: the photo was fetched again, and nothing is mailed.
    ui.answerMsgBox(vbOK);
    ui.answerMsgBox(vbNo);
    clica("cmd_FotoErrada");
    // The photo is fetched before the question, so the user judges the new one.
    EXPECT_EQ(stub.requestCount(), 1);
    EXPECT_TRUE(QFile::exists(arquivo("7892")));
    ASSERT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Antes de notificar, tentaremos atualizar a foto. Aguarde Download, e confirme se continua errado");
    EXPECT_EQ(ui.msgBoxes()[1].prompt, "A Foto continua errada?");
    EXPECT_EQ(ui.msgBoxes()[1].title, "Erro Foto");
    EXPECT_TRUE(ui.inputBoxes().isEmpty());
    EXPECT_FALSE(shown.contains("EnviaEmailChamada"));
    // Yes, and a cancelled suggestion: the notice still goes, with an empty suggestion.
    ui.answerMsgBox(vbOK);
    ui.answerMsgBox(vbYes);
    ui.answerInputBox(QString());
    clica("cmd_FotoErrada");
    // Undone before the ASSERTs below, which could leave the test early and pass the settings on
    // to the next one.
    clearMailAccountSettings();
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Voce tem o endereço de uma foto sugestão?\r\nSe não tiver, deixe em branco.");
    EXPECT_EQ(ui.inputBoxes()[0].title, "Nova Foto");
    // Waits up to five seconds for the message to arrive, since messages() is read right after.
    ASSERT_TRUE(peer.waitForMessages(1, 5000));
    const ReceivedMail mail = peer.messages().value(0);
    EXPECT_EQ(mail.rcptTos, QStringList{"fotos@faunora.com.br"});
    const QByteArray content = mail.content;
    // The subject has accented letters, so it travels as Base64 of its UTF-8 bytes and is looked
    // for in that form.
    EXPECT_TRUE(content.contains(QStringLiteral("Notificação de Foto Errada").toUtf8().toBase64())) << content.left(400).toStdString();
    EXPECT_TRUE(content.contains("naoresponda@faunora.com.br"));
    // The first empty line ends the headers, and the 4 skips its "\r\n\r\n". The rest is the body
    // in Base64; the decoder passes over the line breaks in it.
    const QString body = QString::fromUtf8(QByteArray::fromBase64(content.mid(content.indexOf("\r\n\r\n") + 4)));
    const QString texto = QStringLiteral("O produto B PETISCO pode estar com uma foto errada.\r\nCodigo: 7892\r\n"
                                         "Origem Notificação: 1 LJ01\r\nFoto Sugestao: ");
    // The suggestion was cancelled, so the last line ends with a blank after the colon.
    EXPECT_EQ(textoFotoErrada("B PETISCO", "7892", 1, "LJ01", QString()), texto);
    // The mail window's message box does not keep the blank at the end of its text.
    EXPECT_EQ(body, texto.trimmed());
}

TEST_F(OrderPhotosTest, DoubleClickOnThePhotoOpensThePhotoWindowWithTheBarcode)
{
    tela->alternaFoto();
    vaiParaLinha(3);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), caixa()->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    // Handed straight to the box, so the double-click needs neither a visible window nor the two
    // presses before it.
    QApplication::sendEvent(caixa(), &e);
    EXPECT_EQ(shown, QStringList{"CadastroProdutoFoto"});
    EXPECT_EQ(Parametro[20].toString(), "7893");
}

TEST_F(OrderPhotosTest, TestaFotoLoadsTheFileItIsGiven)
{
    const QString outro = folder.filePath("amostra.png");
    QFile f(outro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png(30, 30, Qt::blue));
    // Closing writes out what is still buffered. The window opens the file by its path and would
    // otherwise find it incomplete.
    f.close();
    const QRgb antes = centro();
    // With 0 as second argument the box is left as it was; the same call with 1 loads the file.
    tela->TestaFoto(outro, 0);
    EXPECT_EQ(centro(), antes);
    tela->TestaFoto(outro, 1);
    EXPECT_EQ(centro(), QColor(Qt::blue).rgb());
}

} // namespace
