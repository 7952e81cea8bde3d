#include "kiosk/TOTEM_PROMOS.h"

#include "core/screens/ScreenParts.h"
#include "kiosk/KioskKit.h"
#include "kiosk/PromotionTiles.h"
#include "platform/FormHelpers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace faunora {

namespace {

constexpr int kTileLefts[3] = {108, 383, 657};
constexpr int kTileTops[2] = {180, 462};
constexpr int kIdleMs = 30000;
constexpr int kDescriptionHeight = 43; // two lines
constexpr int kFirstLineTop = 192;    // below the tile's top

QLabel* tileLabel(QWidget* parent, const char* name, int index, const QRect& box, double points, Qt::Alignment align)
{
    QLabel* label = makeLabel(parent, QString(), QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    label->setGeometry(box);
    label->setFont(boldCourier(points));
    label->setAlignment(align | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setProperty("pontos", points);
    keepTouches(label);
    return label;
}

// A line wider than its tile at the designed size would wrap and lose its second half under the
// tile's edge ("APENAS R$" with the price cut off): it is shown a size smaller until it fits.
void setLine(QLabel* label, const QString& text, Qt::Alignment align, double points = 0)
{
    if (points > 0)
        label->setProperty("pontos", points);
    double size = label->property("pontos").toDouble();
    QFont font = boldCourier(size);
    while (size > 8 && QFontMetrics(font).horizontalAdvance(text) > label->width()) {
        size -= 1;
        font = boldCourier(size);
    }
    label->setFont(font);
    label->setText(text);
    label->setAlignment(align | Qt::AlignVCenter);
}

QPixmap tilePhoto(const PromotionTile& promotion, const QSize& shown)
{
    const QPixmap own = programPicture(tilePhotoFile(promotion), shown);
    return own.isNull() ? programPicture(QString::fromLatin1(kNoPhotoFile), shown) : own;
}

} // namespace

TOTEM_PROMOS::TOTEM_PROMOS(QWidget* parent) : QDialog(parent)
{
    makeKioskScreen(this, QStringLiteral("TOTEM_PROMOS"), QStringLiteral("TOTEM_PROMOS"),
                    QStringLiteral(":/kiosk/TOTEM_PROMOS.jpg"));
    for (int i = 1; i <= 6; ++i)
        buildTile(i);
    addTouchZone(this, QStringLiteral("img_VOLTA"), QRect(3, 174, 88, 547), [this] { previous(); });
    m_avanca = addTouchZone(this, QStringLiteral("img_AVANCA"), QRect(927, 174, 97, 550), [this] { next(); });
    addTouchZone(this, QStringLiteral("IMG_SAIR"), QRect(726, 6, 286, 145), [this] {
        m_timer->stop();
        reject();
    });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kIdleMs);
    connect(m_timer, &QTimer::timeout, this, &QDialog::reject);
    m_timer->start();
}

void TOTEM_PROMOS::buildTile(int index)
{
    const int left = kTileLefts[(index - 1) % 3];
    const int top = kTileTops[(index - 1) / 3];
    Tile& t = m_tiles[size_t(index - 1)];
    t.produto = tileLabel(this, "LBL_PRODUTO", index, QRect(left, top, 253, kDescriptionHeight), 14.25, Qt::AlignRight);
    // The photo stands between the description's two lines and the promotion's lines, clear of both.
    const int photoTop = top + kDescriptionHeight + 1;
    const int photoSide = top + kFirstLineTop - 1 - photoTop;
    t.photo = tileLabel(this, "PROMO1", index, QRect(left + (253 - photoSide) / 2, photoTop, photoSide, photoSide), 8,
                        Qt::AlignCenter);
    t.photo->setScaledContents(true);
    t.arg1 = tileLabel(this, "LBL_ARG1", index, QRect(left, top + kFirstLineTop, 253, 37), index == 3 ? 15.75 : 21.75,
                       Qt::AlignCenter);
    t.arg2 = tileLabel(this, "LBL_ARG2", index, QRect(left, top + 228, 253, 37), 21.75, Qt::AlignCenter);
}

void TOTEM_PROMOS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_page = 0;
    loadPage();
}

void TOTEM_PROMOS::loadPage()
{
    for (Tile& t : m_tiles)
        for (QLabel* label : {t.arg1, t.arg2, t.produto, t.photo})
            label->hide();
    const QList<PromotionTile> promotions = CarregaPromocoesTotem(m_page);
    if (promotions.isEmpty()) {
        // Past the last page: nothing shown, and the previous arrow goes back to the last page with rows.
        --m_page;
        return;
    }
    for (int i = 0; i < promotions.size() && i < 6; ++i)
        fillTile(m_tiles[size_t(i)], promotions[i]);
    // A full page (or one of five) may have more after it.
    m_avanca->setVisible(promotions.size() >= 5);
}

void TOTEM_PROMOS::fillTile(Tile& t, const PromotionTile& promotion)
{
    t.produto->setText(promotion.descricao);
    const TileLines lines = tileLines(promotion);
    if (lines.known) {
        setLine(t.arg1, lines.arg1, Qt::AlignLeft, lines.arg1Size);
        setLine(t.arg2, lines.arg2, Qt::AlignRight);
    }
    // A type without lines of its own shows none, rather than the text of the tile's last promotion.
    t.arg1->setVisible(lines.known);
    t.arg2->setVisible(lines.known);
    t.produto->show();
    t.photo->setPixmap(tilePhoto(promotion, t.photo->size()));
    t.photo->show();
}

void TOTEM_PROMOS::restartTimer()
{
    m_timer->stop();
    m_timer->start();
}

void TOTEM_PROMOS::next()
{
    restartTimer();
    ++m_page;
    loadPage();
}

void TOTEM_PROMOS::previous()
{
    restartTimer();
    if (m_page <= 0)
        return;
    --m_page;
    loadPage();
}

// A touch on the background (outside every tile and touch zone) counts as activity.
void TOTEM_PROMOS::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    restartTimer();
}

} // namespace faunora
