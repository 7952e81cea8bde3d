#pragma once
// Our stand-in for a device context: something the library draws into. It either wraps a top-down
// image owned elsewhere (a picture box, a test's QImage), or views a surface's own bottom-up pixel
// memory while that surface is "selected" into it. Callers always work in top-down coordinates;
// the view's flip is handled here.
#include <QImage>
#include <QRect>
#include <cstdint>

class QPainter;

namespace faunora {

class DeviceContext {
public:
    enum StretchMode { StretchBlackOnWhite = 1, StretchHalftone = 4 };

    DeviceContext() = default;
    // Draw into an image owned by the caller; it must outlive this context. Any 32-bit format works,
    // ARGB32_Premultiplied and RGB32 without conversions.
    explicit DeviceContext(QImage* target);

    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Surface view: bottom-up rows of width x 4 bytes (blue, green, red, alpha, premultiplied).
    void selectBits(uint8_t* bottomUpBits, int width, int height);
    void deselectBits();
    bool hasBitmap() const { return width() > 0 && height() > 0; }
    bool viewsBits(const uint8_t* bits) const { return m_bits != nullptr && m_bits == bits; }

    int width() const;
    int height() const;

    // A top-down ARGB32_Premultiplied copy of the rectangle; parts outside the target read as 0.
    QImage readRect(const QRect& rect) const;
    // Writes a top-down image with its top-left at pos, clipped to the target; alpha is replaced.
    void writeImage(const QPoint& pos, const QImage& image);
    // Starts the painter on the target in top-down coordinates. False when there is nothing to paint on.
    bool beginPaint(QPainter& painter);

    int stretchMode() const { return m_stretchMode; }
    // Returns the previous mode, as the platform call does.
    int setStretchMode(int mode);

private:
    QImage* target();
    const QImage* target() const;

    QImage* m_external = nullptr;
    QImage m_view;              // over the surface's memory; shows the image upside down
    uint8_t* m_bits = nullptr;
    int m_stretchMode = StretchBlackOnWhite;
};

} // namespace faunora
