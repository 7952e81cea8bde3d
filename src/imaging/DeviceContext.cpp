/*
 * Gives one drawing target over two kinds of memory: an external QImage, or a bottom-up 32-bit
 * buffer selected with selectBits. While bits are selected they hide the external image. Callers
 * work in top-down coordinates throughout; readRect and writeImage flip the rows for selected
 * bits, and beginPaint does the same with a transform. Neither memory is owned here, so both must
 * outlive their use.
 */
#include "imaging/DeviceContext.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace faunora {

namespace {

// Both formats keep four bytes per pixel in the same order, so rows can be copied directly. Others
// need conversion.
bool isDirect32(QImage::Format f)
{
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
}

} // namespace

DeviceContext::DeviceContext(QImage* target) : m_external(target) {}

void DeviceContext::selectBits(uint8_t* bottomUpBits, int width, int height)
{
    // Unusable arguments act as a deselect, so an earlier buffer does not stay selected by
    // mistake.
    if (!bottomUpBits || width <= 0 || height <= 0) {
        deselectBits();
        return;
    }
    m_bits = bottomUpBits;
    // The view wraps the buffer without copying, so drawing on it changes the caller's pixels. Its
    // row 0 is the bottom row of the picture.
    m_view = QImage(bottomUpBits, width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied);
}

void DeviceContext::deselectBits()
{
    m_bits = nullptr;
    m_view = QImage();
}

QImage* DeviceContext::target()
{
    if (m_bits)
        return &m_view;
    return m_external;
}

const QImage* DeviceContext::target() const
{
    if (m_bits)
        return &m_view;
    return m_external;
}

int DeviceContext::width() const
{
    const QImage* t = target();
    return t ? t->width() : 0;
}

int DeviceContext::height() const
{
    const QImage* t = target();
    return t ? t->height() : 0;
}

// The result has the size of rect even where rect leaves the target; those parts stay transparent.
// A null image comes back just for an empty rect or a failed allocation.
QImage DeviceContext::readRect(const QRect& rect) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return QImage();
    QImage out(rect.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    out.fill(0);
    const QImage* t = target();
    if (!t || t->isNull())
        return out;
    const QRect clip = rect & QRect(0, 0, t->width(), t->height());
    if (clip.isEmpty())
        return out;
    QImage converted;
    const QImage* src = t;
    int srcOffsetX = 0;
    int srcOffsetY = 0;
    // Just the clipped part is converted, hence the offsets. Selected bits are always in a direct
    // format, so flipped rows and offsets never occur together.
    if (!isDirect32(t->format())) {
        converted = t->copy(clip).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        src = &converted;
        srcOffsetX = clip.x();
        srcOffsetY = clip.y();
    }
    const bool flipped = (m_bits != nullptr);
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        // For bits 100 rows high, y = 0 reads stored row 99.
        const int srcRow = flipped ? (t->height() - 1 - y) : (y - srcOffsetY);
        const uchar* s = src->constScanLine(srcRow) + size_t(clip.x() - srcOffsetX) * 4;
        // A rect starting at x = -10 is clipped to 0, so its pixels land from column 10 of the
        // result.
        uchar* d = out.scanLine(y - rect.y()) + size_t(clip.x() - rect.x()) * 4;
        std::memcpy(d, s, size_t(clip.width()) * 4);
    }
    return out;
}

void DeviceContext::writeImage(const QPoint& pos, const QImage& image)
{
    QImage* t = target();
    if (!t || t->isNull() || image.isNull())
        return;
    const QImage src = image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect clip = QRect(pos, src.size()) & QRect(0, 0, t->width(), t->height());
    if (clip.isEmpty())
        return;
    if (!isDirect32(t->format())) {
        QPainter p(t);
        // Source mode replaces the target pixels, alpha included, as the row copy below does,
        // instead of blending over them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(clip.topLeft(), src, QRect(clip.topLeft() - pos, clip.size()));
        return;
    }
    const bool flipped = (m_bits != nullptr);
    const bool opaqueTarget = t->format() == QImage::Format_RGB32;
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        uchar* d = t->scanLine(flipped ? t->height() - 1 - y : y) + size_t(clip.x()) * 4;
        const uchar* s = src.constScanLine(y - pos.y()) + size_t(clip.x() - pos.x()) * 4;
        std::memcpy(d, s, size_t(clip.width()) * 4);
        if (opaqueTarget) {
            // Format_RGB32 expects 0xFF in the unused byte, which the copy has just overwritten
            // with the source's alpha.
            for (int x = 0; x < clip.width(); ++x)
                d[x * 4 + 3] = 0xFF;
        }
    }
}

bool DeviceContext::beginPaint(QPainter& painter)
{
    QImage* t = target();
    if (!t || t->isNull() || !painter.begin(t))
        return false;
    // Maps y to height - y, so painting at the top reaches the last stored rows, which are the top
    // of a bottom-up picture.
    if (m_bits)
        painter.setTransform(QTransform(1, 0, 0, -1, 0, t->height()));
    return true;
}

int DeviceContext::setStretchMode(int mode)
{
    // The previous mode is returned so that a caller can restore it.
    const int old = m_stretchMode;
    m_stretchMode = mode;
    return old;
}

} // namespace faunora
