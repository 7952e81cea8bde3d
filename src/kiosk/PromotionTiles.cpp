#include "kiosk/PromotionTiles.h"

#include "core/ProcessContext.h"
#include "core/routines/ProductPhoto.h"
#include "core/routines/ProductPromotion.h"
#include "kiosk/PriceLayout.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// Promotions are joined to their product by code; the comparison holds whether the promotion's code
// column is text or a number. A product shows only the promotion every screen chooses for it.
const QString kPage = QStringLiteral(
    "SELECT pr.DescricaoProduto, pr.Tipo, pr.ARG1, pr.ARG2, pr.imagem, p.cod_alt"
    " FROM promocoes pr JOIN produtos p ON pr.CodigoProduto = p.codigo"
    " WHERE pr.Exibe = 1 AND pr.DataInicio <= ? AND pr.DataFinal >= ? AND pr.loja LIKE ?"
    " AND pr.idPromocoes = %1"
    " ORDER BY pr.DescricaoProduto LIMIT ?, 6").arg(chosenPromotionId(QStringLiteral("pr.CodigoProduto")));

} // namespace

QList<PromotionTile> CarregaPromocoesTotem(int page)
{
    // The page's own filter and the choice of each product's promotion take the same day and store.
    const QVariantList emVigor = chosenPromotionValues(Hoje(), lojaSelecionada);
    QList<PromotionTile> tiles;
    try {
        CentralDb db = dbProdutos();
        QSqlQuery q = db.query(kPage, emVigor + emVigor + QVariantList{std::max(page, 0) * 6});
        while (q.next())
            tiles << PromotionTile{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toInt() == 1, q.value(5).toString()};
    } catch (const DbError& error) {
        writeRunLog(QStringLiteral("Promoções do totem não carregadas: ") + error.text());
        tiles.clear();
    }
    return tiles;
}

TileLines tileLines(const PromotionTile& t)
{
    const QString tipo = t.tipo;
    if (tipo == QLatin1String("PAGLEV"))
        return {true, QStringLiteral("PAGUE ") + t.arg1, QStringLiteral("LEVE ") + t.arg2};
    if (tipo == QLatin1String("DE_POR"))
        return {true, QStringLiteral("DE ") + reais(t.arg1), QStringLiteral("POR ") + reais(t.arg2)};
    if (tipo == QLatin1String("PARTIR_P"))
        return {true, QStringLiteral("A PARTIR DE ") + t.arg1, QStringLiteral("APENAS ") + reais(t.arg2)};
    if (tipo == QLatin1String("PARTIR_D") || tipo == QLatin1String("OUTRA_P") || tipo == QLatin1String("OUTRA_D"))
        return {true, QStringLiteral("A PARTIR DE ") + t.arg1, t.arg2 + QStringLiteral("% DE DESC.")};
    if (tipo == QLatin1String("FIDELIDADE"))
        return {true, QStringLiteral("EXCLUSIVO FIDELIDADE"), reais(precoFidelidade(t.arg1, t.arg2)), 14};
    return {};
}

QString tilePhotoFile(const PromotionTile& tile)
{
    const QString own = QStringLiteral("FOTOS_PRODUTOS\\") + tile.codAlt + QStringLiteral(".jpg");
    return tile.imagem && isPhotoBarcode(tile.codAlt) ? own : QString::fromLatin1(kNoPhotoFile);
}

} // namespace faunora
