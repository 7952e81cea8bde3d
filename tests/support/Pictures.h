#pragma once
// Pictures made in memory for photo files, downloads and documents, as image files hold them.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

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

// A JPEG as a phone stores it: right after the start marker, EXIF data in the phone's byte order
// whose first directory names the maker and then which way up the stored picture is shown (1 to 8;
// a phone held upright stores its photo on its side and says 6).
inline QByteArray withOrientation(const QByteArray& jpeg, int orientation, bool bigEndian = false)
{
    QByteArray tiff(bigEndian ? "MM" : "II");
    const auto put = [&](quint32 value, int bytes) {
        char raw[4];
        if (bigEndian)
            bytes == 2 ? qToBigEndian(quint16(value), raw) : qToBigEndian(value, raw);
        else
            bytes == 2 ? qToLittleEndian(quint16(value), raw) : qToLittleEndian(value, raw);
        tiff.append(raw, bytes);
    };
    put(42, 2);
    put(8, 4); // the first directory
    put(2, 2); // two entries: the maker (text after the directory), the orientation (a short)
    put(0x10F, 2), put(2, 2), put(7, 4), put(8 + 2 + 2 * 12 + 4, 4);
    put(0x112, 2), put(3, 2), put(1, 4), put(quint32(orientation), 2), put(0, 2);
    put(0, 4); // no next directory
    tiff.append("Celular", 7);
    const QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    char length[2];
    qToBigEndian(quint16(segment.size() + 2), length);
    return jpeg.left(2) + "\xFF\xE1" + QByteArray(length, 2) + segment + jpeg.mid(2);
}

} // namespace faunora::test
