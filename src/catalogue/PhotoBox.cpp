/*
 * Creates the picture box with a fixed name, colour and area; the parent widget owns it and
 * deletes it.
 */
#include "catalogue/PhotoBox.h"

#include "imaging/PictureBox.h"

namespace faunora {

PictureBox* criaCaixaFoto(QWidget* parent, const QRect& area)
{
    auto* caixa = new PictureBox(parent);
    caixa->setObjectName(QStringLiteral("Picture1"));
    caixa->setBackColor(QColor(0xFB, 0xE7, 0xDB)); // the forms' light beige (&H00DBE7FB)
    caixa->setGeometry(area);
    return caixa;
}

} // namespace faunora
