// The salesperson report's picture, as staff hand it on: saved where they choose (the store's customers
// and takings hidden in the picture and shown again after), mailed to a typed address, or mailed by the
// automatic run started with the tiny button, through a real SMTP server on loopback. Pictures are
// judged by their pixels.
#include "ReportFixture.h"
#include "reports/GradeQuadrante.h"
#include "reports/MetaAcompanhamento.h"
#include "platform/FileDialog.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// In this report the reference row carries the store's own figures, the ones to be hidden.
constexpr int kRef = GradeQuadrante::kLinhaReferencia;

// The tests press the report's buttons with real clicks and then judge what came out: a file, a
// mail or the window itself. The report deletes itself on closing, so a null tela means it has
// closed, and whatever is needed from it must be read before that.
class ReportPicture : public MailedReportFixture {
protected:
    void SetUp() override
    {
        MailedReportFixture::SetUp();
        if (IsSkipped())
            return;
        loja(1, "CENTRO", 11, "centro@lojas.test");
        vendedor("10000000001", "FABI", QDate(2018, 3, 1));
        // Eleven receipts belong to the seller and forty to nobody. The store row must count both,
        // 51 customers.
        vendas(11, QDate(2026, 12, 8), "10000000001", 11, 1, 100);
        vendas(11, QDate(2026, 12, 9), QVariant(), 40, 3, 250);
        // The hook notes what is opened and how. Answering true for the store report keeps it from
        // being shown for real, so a modal window does not hold up the test.
        setScreenShowHook([this](QWidget* w, bool modal) {
            shown << w->objectName() + (modal ? ":modal" : ":modeless");
            return sendsMailAtOnce(w) || w->objectName() == QLatin1String("MetaAcompanhamentoLoja");
        });
        tela = new MetaAcompanhamento;
        // The object must live on the heap for this: closing deletes it, and the QPointer turns
        // null.
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->show();
        // Clicks, cell positions and grabbed pixels need the window laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    }
    void TearDown() override
    {
        // The choosers set by the tests capture local variables by reference, so none may outlive
        // its test.
        setFileChooser({});
        // If the report has already closed, the pointer is null and the delete does nothing.
        // Otherwise the window goes before the base class clears up beneath it.
        delete tela.data();
        MailedReportFixture::TearDown();
    }
    void clica(const char* botao) { clickAt(child<QPushButton>(tela, botao)); }

    // Where the store row's ticket, customers and takings of the last week lie in the window.
    QList<QRect> celulasDaLoja() const
    {
        const auto* grade = child<QTableView>(tela, "Flex1");
        QList<QRect> celulas;
        // Offsets in the block of the fourth, latest period: 0 is the ticket, 2 the customers, 3
        // the takings.
        for (int c : {0, 2, 3}) {
            const QRect r = grade->visualRect(grade->model()->index(kRef, GradeQuadrante::bloco(4) + c));
            // The table gives positions within its viewport, while the picture shows the whole
            // window, so the corner is moved into window coordinates.
            celulas << QRect(grade->viewport()->mapTo(tela, r.topLeft()), r.size());
        }
        return celulas;
    }
    // The pixels of a cell of the picture, inside its borders, that differ from its background.
    static int pixelsDoTexto(const QImage& imagem, const QRect& celula, const QColor& fundo)
    {
        int diferentes = 0;
        // Two pixels are left out on each side, since QRect's bottom and right are the last pixel
        // inside the cell.
        for (int y = celula.top() + 2; y < celula.bottom() - 1; ++y)
            for (int x = celula.left() + 2; x < celula.right() - 1; ++x)
                diferentes += (imagem.pixel(x, y) & 0xffffff) != (fundo.rgb() & 0xffffff);
        return diferentes;
    }
    // Customers and takings of the store in sight or not; its ticket always.
    static void esperaFigurasDaLoja(const QImage& imagem, bool visiveis, const QList<QRect>& celulas)
    {
        // A null picture has no pixels to read. The assertion leaves just this helper, and the
        // calling test goes on.
        ASSERT_FALSE(imagem.isNull());
        const QColor fundo = GradeQuadrante::fundoDosTitulos(GradeQuadrante::bloco(4));
        // The ticket is the control: it must show in both cases. Without it, rectangles that
        // missed the cells would look just like hidden figures.
        EXPECT_GT(pixelsDoTexto(imagem, celulas[0], fundo), 20) << "the ticket shows";
        EXPECT_EQ(pixelsDoTexto(imagem, celulas[1], fundo) > 20, visiveis) << "customers";
        EXPECT_EQ(pixelsDoTexto(imagem, celulas[2], fundo) > 20, visiveis) << "takings";
    }
    static QImage anexo(const ReceivedMail& mail)
    {
        // The attachment runs from the blank line after its header to the next MIME boundary.
        // Base64 has no hyphen, so "\r\n--" cannot occur within the data, and decoding skips its
        // line breaks. A mail without the attachment gives a null picture, which
        // esperaFigurasDaLoja reports.
        const QString base64 = QString::fromLatin1(mail.content)
                                   .section("filename=\"AnaliseQuadrante.BMP\"\r\n\r\n", 1)
                                   .section("\r\n--", 0, 0);
        return QImage::fromData(QByteArray::fromBase64(base64.toLatin1()), "BMP");
    }

    ScriptedUi ui;
    QPointer<MetaAcompanhamento> tela;
    QStringList shown;
};

} // namespace

TEST_F(ReportPicture, TheSavedPictureHidesTheStoresCustomersAndTakingsUntilTheMessage)
{
    clica("CMD_Processar");
    // Proves the customers are there to be hidden; a blank cell would pass the picture check too.
    ASSERT_EQ(tela->grade().texto(kRef, GradeQuadrante::bloco(4) + 2), "51");
    QList<FileDialogCall> dialogos;
    setFileChooser([&](const FileDialogCall& c) {
        dialogos << c;
        return home.filePath("quadrante"); // no extension: the dialog's default one is added
    });
    clica("cmd_Salvar");
    EXPECT_TRUE(QFile::exists(home.filePath("quadrante.BMP"))) << "written once the wait is over";
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].proposedName, "AnaliseQuadrante_2026-12-11.BMP");
    EXPECT_EQ(QDir(dialogos[0].folder), QDir(home.path()));
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Arquivo salvo com sucesso!\r\n" + home.filePath("quadrante.BMP"));
    EXPECT_EQ(ui.msgBoxes()[0].title, "Salvar");
    // The file must lack the figures while the window, grabbed afterwards, has them back: hiding
    // lasts just as long as the picture takes.
    esperaFigurasDaLoja(QImage(home.filePath("quadrante.BMP"), "BMP"), false, celulasDaLoja());
    esperaFigurasDaLoja(tela->grab().toImage(), true, celulasDaLoja());
}

TEST_F(ReportPicture, ACancelledSaveWritesNothing)
{
    clica("CMD_Processar");
    // An empty path is how the chooser reports Cancel.
    setFileChooser([](const FileDialogCall&) { return QString(); });
    clica("cmd_Salvar");
    // Leaves time for a late write to turn up before the folder is searched.
    QTest::qWait(50);
    EXPECT_TRUE(QDir(home.path()).entryList({"*.BMP", "*.bmp"}, QDir::Files).isEmpty());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    esperaFigurasDaLoja(tela->grab().toImage(), true, celulasDaLoja());
}

TEST_F(ReportPicture, ASaveWhereNoFileCanBeWrittenIsSaidAndTheFiguresShowAgain)
{
    clica("CMD_Processar");
    // The folders do not exist, so the write fails. The figures must come back on this path as
    // well, and the one message is the error, followed by its reason.
    const QString caminho = home.filePath("sem/pasta/quadrante.BMP");
    setFileChooser([&](const FileDialogCall&) { return caminho; });
    clica("cmd_Salvar");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("Não foi possível gravar a imagem do relatório em " + caminho + ": "))
        << ui.lastPrompt().toStdString();
    EXPECT_FALSE(QFile::exists(caminho));
    esperaFigurasDaLoja(tela->grab().toImage(), true, celulasDaLoja());
}

TEST_F(ReportPicture, AMailToATypedAddressCarriesThePictureAsShownThenTheReportCloses)
{
    clica("CMD_Processar");
    // The two clicks take one answer each, which is why the second box is at index 1 further down.
    ui.answerInputBox(QString()); // Cancel: nothing goes, the report stays
    clica("cmd_email");
    EXPECT_TRUE(peer.messages().isEmpty());
    ASSERT_FALSE(tela.isNull());

    // Read before the click, because the report closes once the mail has gone.
    const QList<QRect> celulas = celulasDaLoja();
    ui.answerInputBox("gerente@lojas.test");
    clica("cmd_email");
    ASSERT_EQ(ui.inputBoxes().size(), 2);
    EXPECT_EQ(ui.inputBoxes()[1].prompt, "Email para Envio:");
    EXPECT_EQ(ui.inputBoxes()[1].title, "Email");
    // The store's address is merely proposed; the mail above all must go to the typed one.
    EXPECT_EQ(ui.inputBoxes()[1].defaultText, "centro@lojas.test");
    ASSERT_EQ(peer.messages().size(), 1);
    const ReceivedMail mail = peer.messages()[0];
    EXPECT_EQ(mail.rcptTos, QStringList({"gerente@lojas.test"}));
    EXPECT_TRUE(mail.content.contains("Subject: Acompanhamento Quadrante - 11/12/2026"));
    EXPECT_TRUE(mail.content.contains("From: \"naoresponda@faunora.com.br\" <")) << mail.content.left(600).toStdString();
    // Unlike saving and the automatic run, a mail sent by hand leaves customers and takings in
    // sight.
    esperaFigurasDaLoja(anexo(mail), true, celulas);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 2000)); // its only store entry was mailed
}

TEST_F(ReportPicture, TheTinyButtonMailsThePictureToTheStoreWithTheFiguresHiddenAndCloses)
{
    const QList<QRect> celulas = celulasDaLoja();
    clica("cmd_Auto");
    // The mark is set by the click itself, before the run has finished.
    EXPECT_EQ(Parametro[20].toString(), "AUTO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 5000));
    ASSERT_EQ(peer.messages().size(), 1);
    EXPECT_EQ(peer.messages()[0].rcptTos, QStringList({"centro@lojas.test"}));
    // The body travels as Base64. The sentence has 44 bytes, which encode to 60 characters ending
    // in padding, so finding them means the body stops right there.
    EXPECT_TRUE(peer.messages()[0].content.contains(QByteArray("Segue Anexo Acompanhamento Quadrante SEMANAL").toBase64()))
        << peer.messages()[0].content.left(2000).toStdString();
    const QImage enviada = anexo(peer.messages()[0]);
    EXPECT_EQ(enviada.size(), QSize(1215, 759));
    esperaFigurasDaLoja(enviada, false, celulas);
    // The picture sent is the one left on disk. Formats are matched first because QImage compares
    // them as well as the pixels.
    EXPECT_EQ(enviada, QImage(home.filePath("AnaliseQuadrante.BMP"), "BMP").convertToFormat(enviada.format()));
}

// "Loja" clicked while the tiny button's run waits to mail: the store report's own run mails every
// store and closes before the salesperson report processes again and mails its store.
TEST_F(ReportPicture, TheStoreReportOpenedDuringTheAutomaticRunFinishesBeforeTheSalespersonReportGoesOn)
{
    // These stores come after the salesperson report was built, so its list still has one entry.
    // The store report is built later and finds all three, hence "1 de 1" and "3 de 3" in the log.
    loja(2, "JARDIM", 12, "jardim@lojas.test");
    loja(3, "VILA NOVA", 13, "vilanova@lojas.test");
    // The 400 leaves room for the second click before the automatic run mails.
    TelaQuadrante::setEsperasParaTestes({0, 400, 0});
    QStringList passos;
    // Replaces the hook from SetUp: the store report is no longer held back, and its destruction
    // is noted among the recipients, so a single list proves the order.
    setScreenShowHook([&](QWidget* w, bool) {
        if (w->objectName() == QLatin1String("MetaAcompanhamentoLoja"))
            QObject::connect(w, &QObject::destroyed, [&] { passos << "Loja fechada"; });
        return sendsMailAtOnce(w, [&] { passos << Parametro[0].toString(); });
    });
    clica("cmd_Auto");
    clica("Command1"); // within the wait; the store report is shown for real, modally
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 10000));
    // CENTRO stands twice because each report mails it once. The second time must come after the
    // store report is gone.
    EXPECT_EQ(passos, QStringList({"centro@lojas.test", "jardim@lojas.test", "vilanova@lojas.test", "Loja fechada",
                                   "centro@lojas.test"}))
        << passos.join(u' ').toStdString();
    EXPECT_EQ(peer.messages().size(), 4);
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("Relatório Quadrante Loja: envio automático concluído: 3 de 3 e-mails"
                                                    " enviados, 0 não enviados.")))
        << runLog().toStdString();
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("Relatório Quadrante: envio automático concluído: 1 de 1 e-mails"
                                                    " enviados, 0 não enviados.")))
        << runLog().toStdString();
}

TEST_F(ReportPicture, LojaOpensTheStoreReportModally)
{
    clica("Command1");
    EXPECT_EQ(shown, QStringList({"MetaAcompanhamentoLoja:modal"}));
}
