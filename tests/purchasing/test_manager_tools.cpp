// The order manager's tools: "Fotos" fetching the photos of recently changed products from the photo
// server (an HTTP peer on loopback), and a store's stock replaced from a sheet.
#include "OrderManagerRig.h"

#include "core/routines/ProductPhoto.h"
#include "platform/Clock.h"
#include "platform/Workbook.h"
#include "purchasing/PhotoDownload.h"
#include "purchasing/StockSheetImport.h"
#include "support/HttpStub.h"
#include "support/NoLinkFolder.h"
#include "support/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/Workbooks.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace faunora;
using namespace faunora::test;

namespace {

class OrderManagerTools : public OrderManagerRig {
protected:
    void SetUp() override
    {
        OrderManagerRig::SetUp();
        if (IsSkipped())
            return;
        qputenv("FAUNORA_PHOTO_HOST", QStringLiteral("127.0.0.1:%1").arg(stub.port()).toLatin1());
        qputenv("FAUNORA_PHOTO_TIMEOUT", "2");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_PHOTO_HOST");
        qunsetenv("FAUNORA_PHOTO_TIMEOUT");
        OrderManagerRig::TearDown();
    }
    // A product with a photo address, changed `dias` days before the test's today at `hora`.
    static void comFoto(int codigo, const QString& url, int dias, const QString& hora, const QString& unidade = QStringLiteral("UN"))
    {
        produto(codigo, QStringLiteral("PRODUTO %1").arg(codigo), QStringLiteral("MODELO"), {{"urlFoto", url}, {"unidade", unidade}});
        execProdutos("UPDATE produtos SET DataModificacao = ? WHERE codigo = ?",
                     {QStringLiteral("%1 %2").arg(QDate(2026, 3, 15).addDays(-dias).toString(Qt::ISODate), hora), codigo});
    }
    QString foto(const QString& barra) const { return pasta.filePath("FOTOS_PRODUTOS/" + barra + ".png"); }
    QStringList pedidas() const
    {
        QStringList caminhos;
        for (const HttpStubRequest& r : stub.requests())
            caminhos << QString::fromLatin1(r.path());
        return caminhos;
    }
    QMap<int, double> estoques(const QString& loja)
    {
        QMap<int, double> m;
        CentralDb db(testCnStringProdutos());
        QSqlQuery q = db.query("SELECT codigo, estoque FROM estoqueLojas WHERE nomeLoja = ?", {loja});
        while (q.next())
            m.insert(q.value(0).toInt(), q.value(1).toDouble());
        return m;
    }

    TempProgramFolder pasta;
    HttpStub stub;
};

TEST(PhotoDays, OnlyAWholeNumberOfDaysGoesOn)
{
    const struct {
        const char* resposta;
        std::optional<int> dias;
    } casos[] = {{"15", 15}, {" 0 ", 0}, {"365", 365}, {"", std::nullopt}, {"abc", std::nullopt},
                 {"1,5", std::nullopt}, {"-3", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& c : casos)
        EXPECT_EQ(photoDaysAnswer(QString::fromLatin1(c.resposta)), c.dias) << c.resposta;
}

TEST_F(OrderManagerTools, FotosFetchesWhatIsMissingAndCountsWhatFailed)
{
    comFoto(1, "http://fotos/1.png", 0, "09:00:00");
    comFoto(2, "https://fotos/2.png", 1, "09:00:00");  // its file is there already
    comFoto(3, "http://fotos/3.png", 2, "09:00:00");   // the server has none
    comFoto(4, "http://fotos/4.png", 3, "09:00:00");   // the server answers a page
    comFoto(5, "http://fotos/5.png", 4, "09:00:00");
    comFoto(6, "http://fotos/6.png", 1, "10:00:00", "IN");
    comFoto(7, "ftp://fotos/7.png", 1, "10:00:00");
    comFoto(8, "http://fotos/8.png", 30, "10:00:00");
    QDir(pasta.path()).mkpath("FOTOS_PRODUTOS");
    QFile existente(foto("7892"));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("antiga");
    existente.close();
    stub.enqueue({200, png(20, 20, Qt::blue), "image/png"});
    stub.enqueue({404, "nao ha", "text/plain"});
    stub.enqueue({200, "<html>erro</html>", "text/html"});
    stub.enqueue({200, png(20, 20, Qt::green), "image/png"});

    abre();
    ui.answerInputBox(QStringLiteral("15"));
    clica("cmd_BuscaFoto");
    EXPECT_EQ(ui.inputBoxes().value(0).prompt, "Buscar fotos a quantos dias?");
    EXPECT_EQ(ui.inputBoxes().value(0).title, "Fotos Novas");
    EXPECT_EQ(ui.inputBoxes().value(0).defaultText, "15");
    // The newest change first; a product's file once there is never fetched again.
    EXPECT_EQ(pedidas(), (QStringList{"/500x500/7891.png", "/500x500/7893.png", "/500x500/7894.png", "/500x500/7895.png"}));
    EXPECT_TRUE(QFile::exists(foto("7891")));
    EXPECT_TRUE(QFile::exists(foto("7895")));
    EXPECT_FALSE(QFile::exists(foto("7893")));
    EXPECT_FALSE(QFile::exists(foto("7894")));
    QFile antiga(foto("7892"));
    ASSERT_TRUE(antiga.open(QIODevice::ReadOnly));
    EXPECT_EQ(antiga.readAll(), "antiga");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("2 foto(s) não puderam ser baixadas (2 baixada(s)): 7893, 7894.")) << ui.lastPrompt().toStdString();

    // Again: only the two that failed are tried; all served, no message.
    ui.clear();
    stub.clearRequests();
    stub.respond({200, png(20, 20, Qt::red), "image/png"});
    ui.answerInputBox(QStringLiteral("15"));
    clica("cmd_BuscaFoto");
    EXPECT_EQ(pedidas(), (QStringList{"/500x500/7893.png", "/500x500/7894.png"}));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    // An answer that is no whole number cancels; 0 days takes today's changes only.
    stub.clearRequests();
    QFile::remove(foto("7891"));
    QFile::remove(foto("7892"));
    for (const char* resposta : {"abc", ""}) {
        ui.answerInputBox(QString::fromLatin1(resposta));
        clica("cmd_BuscaFoto");
    }
    EXPECT_TRUE(pedidas().isEmpty());
    ui.answerInputBox(QStringLiteral("0"));
    clica("cmd_BuscaFoto");
    EXPECT_EQ(pedidas(), QStringList{"/500x500/7891.png"});
}

// On a stick (FAT, exFAT) or a share without links a new photo's name is claimed by an empty file,
// which the photo then replaces. A photo fetch killed at that very moment leaves the empty file: "Fotos"
// takes it as no photo, and fetches the photo into it.
TEST_F(OrderManagerTools, FotosFetchesAPhotoAKillLeftEmpty)
{
    comFoto(1, "http://fotos/1.png", 0, "09:00:00");
    ASSERT_TRUE(QDir(pasta.path()).mkpath("FOTOS_PRODUTOS"));
    const NoLinkFolder pendrive(pasta.filePath("FOTOS_PRODUTOS"));
    stub.respond({200, png(20, 20, Qt::blue), "image/png"});
    RunAtClaim morta([] { return fetchProductPhoto(QStringLiteral("7891")).ok; });
    ASSERT_TRUE(morta.atClaim());
    morta.kill();
    ASSERT_TRUE(QFileInfo::exists(foto("7891")) && QFileInfo(foto("7891")).size() == 0) << "the claim left";
    stub.clearRequests();

    abre();
    ui.answerInputBox(QStringLiteral("15"));
    clica("cmd_BuscaFoto");
    EXPECT_EQ(pedidas(), QStringList{"/500x500/7891.png"});
    EXPECT_EQ(QImage(foto("7891")).size(), QSize(20, 20));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
}

TEST_F(OrderManagerTools, StockSheetByCodeReplacesTheStoresStockInOneGo)
{
    produto(1001, "A");
    produto(1002, "B");
    produto(1003, "C");
    estoque(1001, "LJ01", 50);
    estoque(1003, "LJ01", 9);
    estoque(1001, "LJ03", 40);
    const QString planilha = pasta.filePath("estoque.xls");
    writeXls(planilha, {{"Sheet1",
                         {{"Código", "Descricao", "Estoque"},
                          {1001, "A", 7.9},
                          {1002, "B", QVariant()},
                          {"12x", "?", 3},
                          {1002, "B", "4,5"},
                          {QVariant(), "", 99},
                          {1003, "C", 99}}}});
    abre();
    controle<QLineEdit>("txt_URL")->setText(planilha);
    tela->AtualizaEstoquePlanilha();
    // Keyed by the store's ERP number; rounded down; what the sheet leaves out becomes 0, after the
    // first empty code nothing is read; another store keeps its stock.
    EXPECT_EQ(estoques("101"), (QMap<int, double>{{1001, 7}, {1002, 4}, {1003, 0}}));
    EXPECT_EQ(estoques("103"), (QMap<int, double>{{1001, 40}}));
    EXPECT_EQ(tela->windowTitle(), "1002");
    EXPECT_EQ(ui.lastPrompt(), "Atualização Estoque LJ01 concluida!\n\n2 linha(s) não gravada(s):\n"
                               "linha 3: sem estoque\nlinha 4: código \"12x\" não é um código de produto");
}

TEST_F(OrderManagerTools, StockSheetByBarcodeAndASheetThatCannotBeReadChangesNothing)
{
    produto(1001, "A");
    produto(1002, "B");
    estoque(1002, "LJ01", 5);
    const QString planilha = pasta.filePath("estoque.xlsx");
    writeXlsx(planilha, {{"Sheet1", {{"Item", "COD_BARRA", "Estoque"}, {"1", "7891001", 3}, {"2", "0000", 8}}}});
    const StockImportResult r = importStockSheet(planilha, "101");
    EXPECT_EQ(r.gravados, 1);
    EXPECT_EQ(r.ignoradas, QStringList{"linha 3: código de barras \"0000\" sem produto"});
    EXPECT_EQ(estoques("101"), (QMap<int, double>{{1001, 3}, {1002, 0}}));

    const QString semColuna = pasta.filePath("sem.xlsx");
    writeXlsx(semColuna, {{"Sheet1", {{"Item", "Quantidade"}, {"1", 3}}}});
    abre();
    controle<QLineEdit>("txt_URL")->setText(semColuna);
    tela->AtualizaEstoquePlanilha();
    EXPECT_TRUE(ui.lastPrompt().contains("COD_BARRA")) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(ui.lastPrompt().endsWith("O estoque da loja não foi alterado."));
    EXPECT_EQ(estoques("101"), (QMap<int, double>{{1001, 3}, {1002, 0}}));
}

} // namespace
