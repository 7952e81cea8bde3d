#include "kiosk/TOTEM_LOJAS.h"

#include "core/screens/ScreenParts.h"
#include "kiosk/KioskKit.h"

#include <QLabel>

namespace faunora {

namespace {

// The buttons' indexes follow the background's layout, not the reading order.
struct StoreButton {
    int index;
    QPoint topLeft;
};
const StoreButton kButtons[] = {
    {5, {21, 168}}, {1, {219, 168}}, {6, {417, 168}}, {8, {615, 171}}, {7, {813, 168}},
    {3, {21, 312}}, {2, {219, 315}}, {4, {417, 315}}, {9, {615, 315}}, {0, {813, 315}},
};

} // namespace

TOTEM_LOJAS::TOTEM_LOJAS(QWidget* parent) : QDialog(parent)
{
    makeKioskScreen(this, QStringLiteral("TOTEM_LOJAS"), QStringLiteral("TOTEM_LOJAS"),
                    QStringLiteral(":/kiosk/TOTEM_LOJAS.jpg"));
    for (const StoreButton& b : kButtons)
        addTouchZone(this, QStringLiteral("IMG_ICONE(%1)").arg(b.index), QRect(b.topLeft, QSize(190, 136)),
                     [this, index = b.index] { showStore(index); });
    m_loja = makeLabel(this, QString(), QStringLiteral("IMG_LOJA"));
    m_loja->setGeometry(18, 459, 988, 283);
    m_loja->setScaledContents(true);
    addTouchZone(this, QStringLiteral("IMG_SAIR"), QRect(723, 9, 283, 139), [this] { reject(); });
}

// A picture that is missing or unreadable leaves the panel as it was.
void TOTEM_LOJAS::showStore(int index)
{
    const QPixmap picture = programPicture(QStringLiteral("TOTEM\\LOJAS\\%1.JPG").arg(index), m_loja->size());
    if (!picture.isNull())
        m_loja->setPixmap(picture);
}

} // namespace faunora
