#pragma once
// Pictures made in memory for photo files, downloads and documents, as image files hold them.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace faunora::test {

inline QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The bytes of the picture's file in that format.
inline QByteArray imageBytes(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG file of one colour.
inline QByteArray png(int width, int height, const QColor& colour) { return imageBytes(solid(width, height, colour)); }

// A colour JPEG of one colour, as a camera makes it: its pixels (three bytes each) only while it is made.
inline QByteArray photoJpeg(int width, int height, const QColor& colour)
{
    QImage photo(width, height, QImage::Format_RGB888);
    photo.fill(colour);
    return imageBytes(photo, "JPEG");
}

} // namespace faunora::test
