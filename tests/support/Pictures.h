#pragma once
// Pictures made in memory for photo files, downloads and documents, as image files hold them.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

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

// A photo as a camera or a phone saves one: light that changes across the picture and the grain of
// detail in every pixel (of up to `grain` levels each way), saved at `quality`. A phone's 12 MP
// (4000 x 3000) at grain 12 and quality 92 is about 4.2 MB; a camera's 24 MP (6000 x 4000) at grain
// 16 and quality 95 about 11.6 MB.
inline QByteArray grainyPhoto(int width, int height, int grain, int quality, quint32 seed = 84)
{
    QImage photo(width, height, QImage::Format_RGB888);
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        uchar* line = photo.scanLine(y);
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int light[3] = {120 + x * 100 / width, 90 + y * 80 / height, 60 + (x + y) * 60 / (width + height)};
            for (int c = 0; c < 3; ++c)
                line[3 * x + c] = uchar(std::clamp(light[c] + int((state >> (8 * c + 4)) % (2 * grain + 1)) - grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", quality);
    return bytes;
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

// What one of the system's JPEG programs (libjpeg-turbo's jpegtran, cjpeg) writes from `input` with
// the options given; with `scans`, a scan script (each scan "components: Ss-Se, Ah, Al;" as its -scans
// file takes them). Empty when the program is missing or refuses.
inline QByteArray throughJpegProgram(const char* program, const QByteArray& input, QStringList options, const QByteArray& scans = {})
{
    QTemporaryDir dir;
    QFile script(dir.filePath("scans.txt")), in(dir.filePath("in"));
    if (!script.open(QIODevice::WriteOnly) || script.write(scans) != scans.size() || !in.open(QIODevice::WriteOnly)
        || in.write(input) != input.size())
        return {};
    script.close();
    in.close();
    if (!scans.isEmpty())
        options << "-scans" << script.fileName();
    QProcess run;
    run.start(program, options << in.fileName());
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return {};
    return run.readAllStandardOutput();
}

// The JPEG coded again, losslessly, by the system's jpegtran with the options given (and a scan
// script), as a person makes a picture of many scans.
inline QByteArray throughJpegtran(const QByteArray& jpeg, const QStringList& options, const QByteArray& scans = {})
{
    return throughJpegProgram("jpegtran", jpeg, options, scans);
}

inline QByteArray withScanScript(const QByteArray& jpeg, const QByteArray& scans) { return throughJpegtran(jpeg, {}, scans); }

// The picture as the system's cjpeg codes it with the options given ("-progressive", "-sample 2x1"),
// from its pixels (grey when the picture is grey): as an ordinary encoder writes a photo.
inline QByteArray throughCjpeg(const QImage& image, const QStringList& options)
{
    return throughJpegProgram("cjpeg", imageBytes(image, image.isGrayscale() ? "PGM" : "PPM"), options);
}

// A scan script of the AC in `bands` bands of each of `components` components, each band first with
// Al `levels` then refined down to 0, and the DC of all of them in one scan with Al `dcLevels` (no
// more than `levels`) and its refinements: two levels of six bands and one of the DC make 20 scans a
// component, of ten bands 32.
inline QByteArray scanScript(int components, int bands, int levels, int dcLevels)
{
    QByteArray all = "0";
    for (int c = 1; c < components; ++c)
        all += "," + QByteArray::number(c);
    const auto scan = [](const QByteArray& which, int ss, int se, int ah, int al) {
        return which + ": " + QByteArray::number(ss) + "-" + QByteArray::number(se) + ", " + QByteArray::number(ah) + ", "
               + QByteArray::number(al) + ";\n";
    };
    // Bands widen with the frequency, as the coefficients thin out.
    QList<int> starts;
    for (int b = 0; b < bands; ++b)
        starts.append(1 + b + (62 - bands) * b * b / (bands * bands));
    starts.append(64);
    QByteArray script = scan(all, 0, 0, 0, dcLevels);
    for (int level = levels; level >= 0; --level) {
        if (level < dcLevels)
            script += scan(all, 0, 0, level + 1, level);
        for (int c = 0; c < components; ++c)
            for (int b = 0; b < bands; ++b)
                script += scan(QByteArray::number(c), starts[b], starts[b + 1] - 1,
                               level == levels ? 0 : level + 1, level);
    }
    return script;
}

} // namespace faunora::test
