/*
 * Turns a pixel buffer into a complete Targa file in memory, then hands it back or writes it to
 * disk. Both SaveAsTGA overloads meet in the PixelBuffer one, which gives WriteTgaStream
 * premultiplied pixels. That method picks the pixel form (one byte of grey or palette index, BGR,
 * or BGRA) from the alpha kind and the caller's flags, tries run-length packing, and joins header,
 * colour map, pixels, extension area and footer. The helpers emit pixels bottom row first, so the
 * encoder can take rows as they come. Pixels that cannot be written raise exceptions, which
 * SaveAsTGA turns into false.
 */
#include "imaging/writers/TgaWriter.h"

#include "imaging/ImageHelpers.h"
#include "imaging/ImageSurface.h"
#include "imaging/writers/WriterSupport.h"

#include <cstring>
#include <stdexcept>

namespace faunora {

namespace {

// Pixels in the file's order: bottom row first, left to right.
template <typename Visit>
void forEachBottomUp(const PixelBuffer& image, Visit visit)
{
    for (int y = image.height - 1; y >= 0; --y) {
        const uint32_t* row = image.pixels.data() + size_t(y) * size_t(image.width);
        for (int x = 0; x < image.width; ++x)
            visit(row[x]);
    }
}

int AlphaKindOf(const PixelBuffer& image)
{
    int alphaKind = 0, imageKind = 0;
    // AnalyzeAlpha wants bytes, so a row counts width * 4 of them. imageKind only satisfies the
    // call; WriteTgaStream tests just whether the returned kind is 0 or above.
    ImageHelpers::AnalyzeAlpha(ByteView{const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(image.pixels.data())),
                                        image.width * 4, image.height},
                               false, alphaKind, imageKind);
    return alphaKind;
}

struct PaletteImage {
    bool grey = true;
    std::vector<int32_t> colours; // ascending signed pixel values
    std::vector<uint8_t> pixels;  // one byte per pixel, file order
};

// Up to 256 distinct pixel values: grey levels or colour-map indices. False at the 257th.
bool ReduceToPalette(const PixelBuffer& image, PaletteImage& out)
{
    bool have = false;
    uint32_t previous = 0;
    bool fits = true;
    forEachBottomUp(image, [&](uint32_t p) {
        // Neighbouring pixels are often equal, so a repeat of the last value skips the search;
        // once fits is false, the rest of the walk does nothing.
        if (!fits || (have && p == previous))
            return;
        have = true;
        previous = p;
        bool found;
        size_t at = SortedFind(out.colours, int32_t(p), found);
        if (found)
            return;
        if (out.colours.size() == 256) {
            fits = false;
            return;
        }
        // An insertion shifts the indices behind it, so no pixel index is stored in this pass; a
        // second pass looks them up in the finished list.
        out.colours.insert(out.colours.begin() + std::ptrdiff_t(at), int32_t(p));
        if (uint8_t(p) != uint8_t(p >> 8) || uint8_t(p) != uint8_t(p >> 16))
            out.grey = false;
    });
    if (!fits)
        return false;
    out.pixels.reserve(image.pixels.size());
    have = false;
    uint8_t previousByte = 0;
    forEachBottomUp(image, [&](uint32_t p) {
        if (!have || p != previous) {
            bool found;
            // A grey image stores the level itself and needs no colour map, so its list served
            // only for the count. Otherwise the byte is the position in colours, at most 255,
            // which is the order WriteTgaStream writes the map in.
            previousByte = out.grey ? uint8_t(p) : uint8_t(SortedFind(out.colours, int32_t(p), found));
            previous = p;
            have = true;
        }
        out.pixels.push_back(previousByte);
    });
    return true;
}

// 24-bit (no alpha) or 32-bit straight-alpha pixels in file order.
std::vector<uint8_t> ExtractTgaPixels(const PixelBuffer& image, bool withAlpha)
{
    std::vector<uint8_t> out;
    out.reserve(image.pixels.size() * (withAlpha ? 4 : 3));
    forEachBottomUp(image, [&](uint32_t p) {
        uint32_t a = p >> 24;
        uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        if (!withAlpha) {
            out.insert(out.end(), {uint8_t(b), uint8_t(g), uint8_t(r)});
            return;
        }
        if (a == 0) {
            b = g = r = 0;
        } else if (a != 255) {
            // Undoes the premultiplying, rounding down: alpha 128 with blue 64 gives 64 * 255 /
            // 128 = 127. A channel of 129 would give 256, more than a byte holds, so the save is
            // refused instead of wrapping.
            b = b * 255 / a;
            g = g * 255 / a;
            r = r * 255 / a;
            if (b > 255 || g > 255 || r > 255)
                throw std::runtime_error("Colour above its alpha");
        }
        out.insert(out.end(), {uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)});
    });
    return out;
}

// Premultiplied 32-bit pixels as the surface keeps them, in file order.
std::vector<uint8_t> PremultipliedTgaPixels(const PixelBuffer& image)
{
    std::vector<uint8_t> out(image.pixels.size() * 4);
    uint8_t* dst = out.data();
    for (int y = image.height - 1; y >= 0; --y) {
        // Copies whole rows as they lie in memory, so the file's blue, green, red, alpha order
        // relies on a little-endian host.
        std::memcpy(dst, image.pixels.data() + size_t(y) * size_t(image.width), size_t(image.width) * 4);
        dst += size_t(image.width) * 4;
    }
    return out;
}

void PutLE16At(std::vector<uint8_t>& v, size_t at, unsigned x)
{
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}

} // namespace

// Walks each row once, keeping an open packet from start and comparing pixel i with ref. In a run
// ref stays on an equal pixel; in a literal stretch it is the pixel before i. The packet's first
// byte holds the count minus one, with the top bit set for runs. With one-byte pixels, A A A B C C
// yields 82 A, 00 B, 81 C (hex): six bytes, no gain over raw.
std::vector<uint8_t> TgaWriter::EncodeTgaRle(const uint8_t* pixels, int b, int width, int height)
{
    std::vector<uint8_t> out;
    const size_t rowBytes = size_t(width) * size_t(b);
    for (int row = 0; row < height; ++row) {
        const uint8_t* px = pixels + size_t(row) * rowBytes;
        auto at = [&](int i) { return px + size_t(i) * size_t(b); };
        auto same = [&](int i, int j) { return std::memcmp(at(i), at(j), size_t(b)) == 0; };
        auto emitRaw = [&](int start, int count) {
            out.push_back(uint8_t(count - 1));
            out.insert(out.end(), at(start), at(start) + size_t(count) * size_t(b));
        };
        auto emitRun = [&](int start, int count) {
            out.push_back(uint8_t((count - 1) | 128));
            out.insert(out.end(), at(start), at(start) + b);
        };
        enum { None, Run, Literal } state = None;
        int start = 0, ref = 0, limit = 128;
        for (int i = 1; i < width; ++i) {
            bool toRun = false, toLiteral = false;
            if (same(i, ref)) {
                if (state == Literal)
                    toRun = true;
                else if (state == None)
                    state = Run;
            } else {
                if (state == Run)
                    toLiteral = true;
                else if (state == None)
                    state = Literal;
                ref = i;
            }
            if (toRun) { // a repeat inside a literal stretch: the pixels before the pair go out raw
                if (i - 1 > start)
                    emitRaw(start, i - 1 - start);
                start = i - 1;
                state = Run;
                // limit must move with start, since seven bits of count allow at most 128 pixels
                // per packet.
                limit = start + 128;
            } else if (toLiteral) { // the run has ended
                emitRun(start, i - start);
                start = i;
                state = Literal;
                limit = start + 128;
            } else if (i == limit) { // a full packet of 128
                if (state == Run)
                    emitRun(start, 128);
                else
                    emitRaw(start, 128);
                // Pixel i opens the next packet. If it is the last of the row, nothing follows to
                // compare it with, so it goes out as a raw packet of one.
                start = i;
                state = i == width - 1 ? Literal : None;
                limit = start + 128;
            }
        }
        // Flushes what is still open, so packets end with the row; a one-pixel row never enters
        // the loop and leaves as one raw pixel.
        if (start < width) {
            if (state == Run)
                emitRun(start, width - start);
            else
                emitRaw(start, width - start);
        }
    }
    return out;
}

std::vector<uint8_t> TgaWriter::buildExtension() const
{
    // Zero filling leaves the fields not set below blank. A valid m_stamp replaces the clock,
    // which makes the output repeatable.
    std::vector<uint8_t> e(kExtensionSize, 0);
    const QDateTime now = m_stamp.isValid() ? m_stamp : QDateTime::currentDateTime();
    PutLE16At(e, 0, kExtensionSize);
    PutLE16At(e, 367, unsigned(now.date().month()));
    PutLE16At(e, 369, unsigned(now.date().day()));
    PutLE16At(e, 371, unsigned(now.date().year()));
    PutLE16At(e, 373, unsigned(now.time().hour()));
    PutLE16At(e, 375, unsigned(now.time().minute()));
    PutLE16At(e, 377, unsigned(now.time().second()));
    static const char kSoftware[] = "Faunora Image Surface 3";
    std::memcpy(e.data() + 426, kSoftware, sizeof kSoftware - 1);
    PutLE16At(e, 467, 3);
    e[469] = 1;
    std::memset(e.data() + 470, 0xFF, 4); // key colour
    e[494] = 4;                          // pixels carry premultiplied alpha
    return e;
}

std::vector<uint8_t> TgaWriter::WriteTgaStream(const PixelBuffer& image, bool AllowPreMultipliedPixels, bool Compress,
                                               bool ReduceBitDepth) const
{
    if (image.width > 65535 || image.height > 65535)
        throw std::runtime_error("Too large for Targa");
    if (image.width < 3)
        Compress = false;
    const int alphaKind = AlphaKindOf(image);

    std::vector<uint8_t> header(kHeaderSize, 0), palette, pixels, extension;
    int bytesPerPixel = 0;
    PaletteImage reduced;
    // The palette form has no place for alpha, so it needs alphaKind 0; a 257th colour makes
    // ReduceToPalette fail and the image falls through to true colour.
    if (ReduceBitDepth && alphaKind == 0 && ReduceToPalette(image, reduced)) {
        pixels = std::move(reduced.pixels);
        bytesPerPixel = 1;
        if (reduced.grey) {
            header[2] = 3;
        } else {
            header[1] = 1;
            header[2] = 1;
            PutLE16At(header, 5, unsigned(reduced.colours.size()));
            header[7] = 24;
            for (int32_t c : reduced.colours)
                palette.insert(palette.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
    } else {
        header[2] = 2;
        bytesPerPixel = alphaKind > 0 ? 4 : 3;
        pixels = AllowPreMultipliedPixels && alphaKind > 0 ? PremultipliedTgaPixels(image)
                                                           : ExtractTgaPixels(image, alphaKind > 0);
    }
    header[16] = uint8_t(bytesPerPixel * 8);
    PutLE16At(header, 12, unsigned(image.width));
    PutLE16At(header, 14, unsigned(image.height));

    if (Compress) {
        std::vector<uint8_t> packed = EncodeTgaRle(pixels.data(), bytesPerPixel, image.width, image.height);
        // Noisy pixels can grow when packed, and then the raw ones stay. Adding 8 turns type 1, 2
        // or 3 into its run-length twin 9, 10 or 11.
        if (packed.size() < pixels.size()) {
            pixels = std::move(packed);
            header[2] = uint8_t(header[2] + 8);
        }
    }
    if (alphaKind > 0) {
        header[17] = 8;
        if (AllowPreMultipliedPixels)
            extension = buildExtension();
    }

    // Header, colour map, pixels, extension area, footer.
    std::vector<uint8_t> out(kHeaderSize + palette.size() + pixels.size() + extension.size() + kFooterSize, 0);
    size_t at = 0;
    for (const std::vector<uint8_t>* part : {&header, &palette, &pixels, &extension}) {
        if (!part->empty())
            std::memcpy(out.data() + at, part->data(), part->size());
        at += part->size();
    }
    // at now stands where the footer begins, and the extension ends right there, so its start is
    // at minus its size. Zero tells readers there is none.
    const uint32_t extensionOffset = extension.empty() ? 0 : uint32_t(at - extension.size());
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(extensionOffset >> (8 * i));
    static const char kSignature[] = "TRUEVISION-XFILE."; // after the developer directory offset (0)
    // Four offset bytes, four zero bytes, 17 signature characters and the closing zero left by the
    // fill make the 26 footer bytes.
    std::memcpy(out.data() + at + 8, kSignature, sizeof kSignature - 1);
    return out;
}

bool TgaWriter::SaveAsTGA(const QString& FileName, QByteArray& outStream, ImageSurface* hostSurface,
                          bool AllowPreMultipliedPixels, bool Compress, bool ReduceBitDepth)
{
    if (!hostSurface || hostSurface->Handle() == 0)
        return false;
    PixelBuffer pixels = hostSurface->CopyToPixelBuffer();
    // Declares the copy premultiplied, so PremultipliedPixels passes it through and does not
    // multiply by alpha a second time.
    pixels.premultiplied = true;
    return SaveAsTGA(FileName, outStream, pixels, AllowPreMultipliedPixels, Compress, ReduceBitDepth);
}

bool TgaWriter::SaveAsTGA(const QString& FileName, QByteArray& outStream, const PixelBuffer& source,
                          bool AllowPreMultipliedPixels, bool Compress, bool ReduceBitDepth)
{
    if (source.isEmpty() || source.pixels.size() < size_t(source.width) * size_t(source.height))
        return false;
    try {
        PixelBuffer scratch;
        std::vector<uint8_t> bytes =
            WriteTgaStream(PremultipliedPixels(source, scratch), AllowPreMultipliedPixels, Compress, ReduceBitDepth);
        outStream = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return FileName.isEmpty() || WriteFileAtomically(FileName, outStream);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace faunora
