#pragma once
// The promotions of the kiosk's carousel: today's promotions to be shown for the kiosk's store, six
// a page in description order, and the two lines of text each type shows on its tile.
#include <QList>
#include <QString>

namespace faunora {

struct PromotionTile {
    QString descricao;
    QString tipo;
    QString arg1;
    QString arg2;
    bool imagem = false;
    QString codAlt;
};

// The promotions of a page (0 = the first six); a failed query is logged and gives none, as the
// kiosk must stay usable.
QList<PromotionTile> CarregaPromocoesTotem(int page);

// The two lines of a tile by promotion type, with the first line's size and alignment; prices are
// shown in the one form of the price display ("R$ 139,90"), quantities and discounts as stored.
struct TileLines {
    bool known = false; // one of the seven types that have lines
    QString arg1;
    QString arg2;
    double arg1Size = 22;
};
TileLines tileLines(const PromotionTile& tile);

// The picture file of a tile: "<barcode>.jpg" of FOTOS_PRODUTOS when the promotion has a photo,
// else the no-photo picture kNoPhotoFile (which also stands in for a photo that does not load).
QString tilePhotoFile(const PromotionTile& tile);
inline const char* const kNoPhotoFile = "FOTOS_PRODUTOS\\semfoto.jpg";

} // namespace faunora
