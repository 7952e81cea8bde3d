/*
 * Tests the online side of a product: its e-commerce categories, its two offers, its photo and the
 * publishing of new photos. The fixture stores product 101 with a photo address and 102 without
 * one, and points the photo host at a local HTTP stub through environment variables. Screens take
 * their product from Parametro, so a test fills it first, then builds the screen, and checks the
 * result in the controls, in the scripted message boxes and in the database. Files the code reads
 * or runs are written into a temporary program folder.
 */
#include "catalogue/CadastroProduto.h"
#include "catalogue/CadastroProdutoFoto.h"
#include "catalogue/CadastroProduto_Promo_Ecommerce.h"
#include "catalogue/PhotoPublishing.h"
#include "core/routines/ProductPhotoBox.h"
#include "imaging/PictureBox.h"
#include "platform/ScreenRegistry.h"
#include "support/HttpStub.h"
#include "support/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "CatalogueTest.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
// Declared inside faunora because a declaration in the unnamed namespace below would name a
// different function.
void registerScreens_catalogue();
}

namespace {

// sendEvent delivers the event before it returns, so a caller can check the effect on the next
// line.
void duploClique(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class OnlineTest : public CatalogueTest {
protected:
    QStringList extraTables() const override { return {"faunoradb2.categorias", "faunoradb2.produtosCategorias"}; }
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        registerScreens_catalogue();
        produto(101, "7890101", "Racao", {{"urlFoto", "http://fotos.faunora/7890101.png"}});
        produto(102, "7890102", "Areia");
        // The photo address of product 101 names another host; with this setting the request
        // arrives at the stub. The variables belong to the whole process, which is why TearDown
        // unsets them.
        qputenv("FAUNORA_PHOTO_HOST", QStringLiteral("127.0.0.1:%1").arg(m_stub.port()).toLatin1());
        qputenv("FAUNORA_PHOTO_TIMEOUT", "2");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_PHOTO_HOST");
        qunsetenv("FAUNORA_PHOTO_TIMEOUT");
        qunsetenv("FAUNORA_PHOTO_SCRIPT");
        // The hook set by the photo test refers to a local of its body, which is gone by now.
        setScreenShowHook({});
        // The screen is destroyed while the rig of the base class still stands.
        m_tela.reset();
        CatalogueTest::TearDown();
    }
    // Parametro is filled before the screen is built. The fixture owns the screen, and the pointer
    // returned is good until the next call or the teardown.
    CadastroProduto* abre(int codigo)
    {
        Parametro[0] = codigo;
        Parametro[1] = QString();
        m_tela = std::make_unique<CadastroProduto>();
        m_tela->show();
        return m_tela.get();
    }
    QStringList lista() const
    {
        QStringList l;
        auto* w = m_tela->findChild<QListWidget*>("List_CategoriaEcommerce");
        for (int i = 0; i < w->count(); ++i)
            l << w->item(i)->text();
        return l;
    }
    // Creates missing folders on the way. A failed open is recorded as a fatal failure but returns
    // from this helper alone, so the test body goes on.
    void grava(const QString& nome, const QByteArray& bytes)
    {
        QDir(m_pasta.path()).mkpath(QFileInfo(m_pasta.filePath(nome)).path());
        QFile f(m_pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TempProgramFolder m_pasta;
    HttpStub m_stub;
    ScriptedUi m_ui;
    std::unique_ptr<CadastroProduto> m_tela;
};

TEST_F(OnlineTest, CategoryTreeLinksAndRemovals)
{
    // Categories are placed in code order: 4000 comes before its parent 60000 and so stays at the
    // root, as does 50002, whose parent does not exist. The inactive 70000 is left out of the
    // tree.
    execProdutos("INSERT INTO categorias (CODIGO, codigoPai, Descr, ativo) VALUES"
                 " (4000, 60000, 'FILHO ANTES DO PAI', 1), (50000, NULL, 'CAES', 1), (50001, 50000, 'RACAO', 1),"
                 " (50002, 99999, 'ORFA', 1), (60000, NULL, 'GATOS', 1), (70000, NULL, 'INATIVA', 0),"
                 " (600000, NULL, 'SEIS DIGITOS', 1)");
    abre(101);
    auto* arvore = m_tela->findChild<QTreeWidget*>("Tree1");
    QStringList raizes;
    for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        raizes << arvore->topLevelItem(i)->text(0);
    EXPECT_EQ(raizes, (QStringList{"FILHO ANTES DO PAI", "CAES", "ORFA", "GATOS", "SEIS DIGITOS"}));
    // Index 1 is CAES, the one root here that has a child.
    QTreeWidgetItem* racao = arvore->topLevelItem(1)->child(0);
    ASSERT_NE(racao, nullptr);

    m_ui.answerMsgBox(vbYes);
    m_ui.answerMsgBox(vbYes);
    // Linking the same category twice leaves one entry in the list.
    m_tela->associaCategoria(racao);
    m_tela->associaCategoria(racao);
    EXPECT_EQ(m_ui.lastPrompt(), "Deseja Associar a categoria \r\nA50001 - RACAO");
    m_ui.answerMsgBox(vbNo);
    // Index 3 is GATOS; the answer No leaves it unlinked.
    m_tela->associaCategoria(arvore->topLevelItem(3));
    EXPECT_EQ(lista(), QStringList{"50001 - RACAO"});

    // Links that the tree could not have made: 70000 is inactive and 123 has no category at all.
    // Both are still listed, the second with an empty description, so they do not go unnoticed.
    execProdutos("INSERT INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA) VALUES"
                 " (101, 4000), (101, 600000), (101, 70000), (101, 123)");
    m_tela->CarregaCategoriasProduto();
    EXPECT_EQ(lista().size(), 5);
    EXPECT_TRUE(lista().contains("70000 - INATIVA"));
    EXPECT_TRUE(lista().contains("123 - "));
    auto* w = m_tela->findChild<QListWidget*>("List_CategoriaEcommerce");
    // Codes of four, five and six digits, so a removal that cut the code at a fixed length would
    // miss one of them.
    for (const char* linha : {"4000 - FILHO ANTES DO PAI", "50001 - RACAO", "600000 - SEIS DIGITOS"}) {
        // Looked up afresh on each pass, so no item pointer is kept across a removal.
        w->setCurrentItem(w->findItems(linha, Qt::MatchExactly).value(0));
        m_ui.answerMsgBox(vbYes);
        m_tela->removeCategoria();
    }
    EXPECT_EQ(m_ui.lastPrompt(), "Deseja REMOVER a categoria \r\n600000 - SEIS DIGITOS");
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CODIGO_CATEGORIA ORDER BY CODIGO_CATEGORIA) FROM produtosCategorias").toString(),
              "123,70000");
}

TEST_F(OnlineTest, OfferDialogShowsAndSavesBothOffers)
{
    execProdutos("UPDATE produtos SET OFERTA_ECOMMERCE = 12.345, INICIO_OFERTA = '2026-03-01 08:30:00',"
                 " OFERTA_app = 9 WHERE codigo = 101");
    Parametro[0] = "101";
    CadastroProduto_Promo_Ecommerce d;
    d.show();
    const auto caixa = [&](const char* n) { return d.findChild<QLineEdit*>(n); };
    EXPECT_EQ(caixa("txt_Descr")->text(), "Racao");
    // 12.345 is shown with two decimals and a comma.
    EXPECT_EQ(caixa("txt_OFERTA_ECOMMERCE")->text(), "12,35");
    EXPECT_EQ(caixa("TXT_INICIO_OFERTA")->text(), "01/03/2026 08:30:00");
    EXPECT_EQ(caixa("TXT_FINAL_OFERTA")->text(), "");

    caixa("txt_oferta_APP")->setText("31/02/2026");
    caixa("txt_oferta_APP")->setText("7,5");
    // February has no 31st day, so the save is refused as a whole: the valid 7,5 typed beside it
    // is not stored and the 9.00 stays.
    caixa("txt_final_oferta_app")->setText("31/02/2026");
    d.salvar();
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8("Data inválida em Data Final Promoção App")));
    EXPECT_EQ(valor("SELECT CAST(OFERTA_app AS CHAR) FROM produtos WHERE codigo = 101").toString(), "9.00");

    caixa("txt_OFERTA_ECOMMERCE")->setText("12,5");
    caixa("txt_final_oferta_app")->setText("05/03/2026");
    d.salvar();
    EXPECT_EQ(m_ui.lastPrompt(), "Gravado com Sucesso");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // CONCAT_WS skips nulls, so the empty end date is asked for with IS NULL, which gives 1. The
    // start keeps its time of day, and a date typed without one is stored as midnight.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', OFERTA_ECOMMERCE, INICIO_OFERTA, FINAL_OFERTA IS NULL, OFERTA_app,"
                    " FINAL_OFERTA_app) FROM produtos WHERE codigo = 101")
                  .toString(),
              "12.50|2026-03-01 08:30:00|1|7.50|2026-03-05 00:00:00");

    // An unknown product: told, and the dialog closes.
    Parametro[0] = "999";
    CadastroProduto_Promo_Ecommerce nenhum;
    nenhum.show();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Produto não encontrado"));
    // Runs the event queue, so that a close requested during show() has taken effect before the
    // check.
    QApplication::processEvents();
    EXPECT_FALSE(nenhum.isVisible());
}

TEST_F(OnlineTest, PhotoBoxFollowsTheProductAndTheFotoButtonFetches)
{
    // The local photo is named after the barcode. Red here and blue from the stub tell which of
    // the two pictures is on the screen.
    grava("FOTOS_PRODUTOS/7890101.png", png(40, 40, Qt::red));
    abre(101);
    PictureBox* caixa = m_tela->foto().box();
    // The middle of the box is sampled, away from any margin around the picture.
    const QPoint meio(caixa->innerWidth() / 2, caixa->innerHeight() / 2);
    EXPECT_EQ(caixa->image().pixelColor(meio), QColor(Qt::red));

    // A product without an address does not keep the previous photo.
    m_tela->findChild<QLineEdit*>("txt_codigoLive")->setText("102");
    // desfazer() loads the product whose code stands in the box, which makes it a way to change
    // product without building a new screen.
    m_tela->desfazer();
    EXPECT_NE(caixa->image().pixelColor(meio), QColor(Qt::red));

    // "Foto" fetches the product's photo and shows it.
    m_tela->findChild<QLineEdit*>("txt_codigoLive")->setText("101");
    m_tela->desfazer();
    m_stub.respond(200, png(40, 40, Qt::blue), "image/png");
    m_tela->atualizaFoto();
    EXPECT_EQ(m_stub.requests().value(0).path(), "/500x500/7890101.png");
    EXPECT_EQ(caixa->image().pixelColor(meio), QColor(Qt::blue));

    // A double-click on the box opens the large photo of the barcode; on the address, copies it.
    QString aberta;
    setScreenShowHook([&](QWidget* s, bool) {
        // Parametro[20] carries the barcode to the large photo screen, so it is noted together
        // with the screen's name.
        aberta = s->objectName() + ":" + Parametro[20].toString();
        return true;
    });
    duploClique(caixa);
    EXPECT_EQ(aberta, "CadastroProdutoFoto:7890101");
    duploClique(m_tela->findChild<QLineEdit*>("txt_UrlFoto"));
    EXPECT_EQ(m_ui.lastPrompt(), "Copiado para Area de Transferencia\n\rhttp://fotos.faunora/7890101.png");

    Parametro[20] = "7890101";
    CadastroProdutoFoto grande;
    // Blue is the photo just fetched, not the red one written at the start.
    EXPECT_EQ(grande.foto().box()->image().pixelColor(grande.foto().box()->innerWidth() / 2, 10), QColor(Qt::blue));
    grande.show();
    EXPECT_EQ(grande.grab().toImage().pixelColor(2, 2), QColor(Qt::black)) << "the frame around the photo is black";
}

TEST_F(OnlineTest, PublishingAwaitsTheProgramAndMarksTheListedProducts)
{
    // Both marks start at 0, so the sums below count what the publishing itself has set.
    execProdutos("UPDATE produtos SET rappi = 0, integraEcommerce = 0");
    produto(103, "", "Sem codigo de barras");
    // The pause makes the list appear a second late, so a caller that did not wait would find no
    // list. Its empty line must not match product 103, whose barcode is empty, and 7890102.PNG in
    // capitals marks nothing, which leaves 101 alone.
    grava("publica.sh", "#!/bin/sh\nsleep 1\nprintf '7890101.png\\r\\n\\r\\n7890102.PNG\\r\\n' > fotos.txt\n");
    QFile::setPermissions(m_pasta.filePath("publica.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FAUNORA_PHOTO_SCRIPT", "publica.sh");
    // A published address must hold "faunora": a base without it is refused before the program runs.
    EXPECT_THROW(publicaFotos(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(m_pasta.filePath("fotos.txt")));
    EXPECT_EQ(valor("SELECT SUM(rappi) FROM produtos").toInt(), 0);
    // The capital F passes the check, and the stored address keeps it as written.
    qputenv("FAUNORA_PHOTO_PUBLIC_BASE", "http://cdn.Faunora.test/fotos/");
    publicaFotos();
    qunsetenv("FAUNORA_PHOTO_PUBLIC_BASE");
    EXPECT_EQ(m_ui.lastPrompt(), "Novas Fotos Atualizadas com Sucesso");
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT_WS('|', codigo, urlFoto, rappi, integraEcommerce) ORDER BY codigo)"
                    " FROM produtos WHERE urlFoto LIKE '%cdn.faunora%' OR rappi = 1")
                  .toString(),
              "101|http://cdn.Faunora.test/fotos/7890101.png|1|1");

    // A program that fails marks nothing and is a failure of the run.
    qputenv("FAUNORA_PHOTO_PUBLIC_BASE", "http://cdn.faunora.test/");
    // The first run has set the mark on 101; without this reset the sum below could not show that
    // the failed run marks nothing.
    execProdutos("UPDATE produtos SET rappi = 0");
    // Rewriting the file keeps the execute permission given above. The list of the first run is
    // not removed by the test, so a caller that ignored the exit code could read it and mark 101
    // again.
    grava("publica.sh", "#!/bin/sh\nexit 3\n");
    // Drops the success message of the first run, so an empty list proves that the failed one
    // announced nothing.
    m_ui.clear();
    EXPECT_THROW(publicaFotos(), std::runtime_error);
    qunsetenv("FAUNORA_PHOTO_PUBLIC_BASE");
    EXPECT_EQ(valor("SELECT SUM(rappi) FROM produtos").toInt(), 0);
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
}

} // namespace
