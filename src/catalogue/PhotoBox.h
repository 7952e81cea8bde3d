#pragma once
// The photo box `Picture1` of the catalogue's product screens, in its back colour.
#include <QRect>

class QWidget;

namespace faunora {

class PictureBox;

PictureBox* criaCaixaFoto(QWidget* parent, const QRect& area);

} // namespace faunora
