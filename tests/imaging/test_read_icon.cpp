// The icon and cursor reader against Qt's decoder (BMP entries of each depth with their AND masks,
// 32-bit alpha, PNG entries), the entry choice, and the refusals of broken directories.
#include "imaging/PictureFiles.h"
#include "imaging/readers/IconReader.h"
#include "imaging/readers/PixelBudget.h"

#include "ReaderTestFiles.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

struct IconEntry {
    int width = 16, height = 16, bitCount = 32; // directory values
    Bytes data;
};

bool maskBit(int x, int y) { return (x * 3 + y * 5) % 7 == 0; }

// A BMP entry: the DIB with a doubled height and the AND mask behind the colour rows.
IconEntry bmpEntry(int w, int h, int bits, bool alpha = true)
{
    Dib d;
    d.width = w;
    d.height = h;
    d.bitCount = bits;
    d.withAlpha = alpha;
    d.headerHeight = 2 * h;
    IconEntry e;
    e.width = w;
    e.height = h;
    e.bitCount = bits;
    e.data = dibBytes(d);
    const size_t stride = ((size_t(w) + 31) / 32) * 4;
    for (int r = 0; r < h; ++r) {
        Bytes row(stride, 0);
        const int y = h - 1 - r;
        for (int x = 0; x < w; ++x)
            if (maskBit(x, y))
                row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        e.data.insert(e.data.end(), row.begin(), row.end());
    }
    return e;
}

IconEntry pngEntry(int w, int h)
{
    PngImage s;
    s.width = w;
    s.height = h;
    s.colourType = 6;
    IconEntry e;
    e.width = w > 255 ? 0 : w;
    e.height = h > 255 ? 0 : h;
    e.bitCount = 32;
    e.data = makePng(s);
    return e;
}

Bytes iconFile(const std::vector<IconEntry>& entries, int type = 1)
{
    Bytes out;
    put16le(out, 0);
    put16le(out, uint32_t(type));
    put16le(out, uint32_t(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (const IconEntry& e : entries) {
        out.push_back(uint8_t(e.width));
        out.push_back(uint8_t(e.height));
        out.push_back(0);
        out.push_back(0);
        put16le(out, 1);
        put16le(out, uint32_t(e.bitCount));
        put32le(out, uint32_t(e.data.size()));
        put32le(out, offset);
        offset += uint32_t(e.data.size());
    }
    for (const IconEntry& e : entries)
        out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

IconReadResult decodedIcon(const Bytes& ico, DecodedImage& out, int w = 32, int h = 32, int depth = 32)
{
    IconRequest request;
    request.desiredWidth = w;
    request.desiredHeight = h;
    request.bitDepth = depth;
    return readIcon(view(ico), request, out);
}

} // namespace

TEST(IconReader, EntriesMatchQt)
{
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const Bytes ico = iconFile({bmpEntry(19, 13, bits)});
        DecodedImage got;
        ASSERT_EQ(decodedIcon(ico, got).result, ReadResult::Image);
        if (bits <= 8) {
            EXPECT_EQ(firstDifference(got.pixels, qtDecode(ico, "ico")), "");
        } else {
            // Qt ignores the AND mask of 24-bit entries and rounds 32-bit ones through its own
            // premultiplication: these are checked against the file's own values.
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 19; ++x) {
                    const uint32_t want = bits == 32 ? premultiplyArgb(patternArgb(x, y, true))
                                                     : (maskBit(x, y) ? 0u : patternArgb(x, y, false) | 0xFF000000u);
                    ASSERT_EQ(got.pixels.at(x, y), want) << x << "," << y;
                }
        }
        EXPECT_EQ(got.imageType, bits == 32 ? 8 : 3);
        EXPECT_EQ(got.alphaKind, bits == 32 ? AlphaPartial : AlphaSimple);
    }
    const Bytes withPng = iconFile({bmpEntry(16, 16, 8), pngEntry(48, 48)});
    DecodedImage png;
    ASSERT_EQ(decodedIcon(withPng, png, 48, 48).result, ReadResult::Image);
    EXPECT_EQ(png.imageType, 11);
    EXPECT_EQ(firstDifference(png.pixels, qtDecode(withPng, "ico", 1)), "");
}

TEST(IconReader, MaskAndAlphaRules)
{
    // 24-bit: masked pixels transparent, the rest opaque; in a cursor file the type is 5.
    DecodedImage got;
    decodedIcon(iconFile({bmpEntry(9, 9, 24)}, 2), got);
    EXPECT_EQ(got.imageType, 5);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(got.pixels.at(x, y), maskBit(x, y) ? 0u : patternArgb(x, y, false) | 0xFF000000u);

    // 32-bit with every alpha byte 0: fully transparent, the mask plays no part; alpha kind 0.
    decodedIcon(iconFile({bmpEntry(8, 8, 32, false)}), got);
    EXPECT_EQ(got.imageType, 8);
    EXPECT_EQ(got.alphaKind, AlphaNone);
    for (uint32_t p : got.pixels.pixels)
        EXPECT_EQ(p, 0u);
}

TEST(IconReader, EntryChoice)
{
    const Bytes sizes = iconFile({bmpEntry(16, 16, 32), bmpEntry(32, 32, 32), bmpEntry(48, 48, 32)});
    DecodedImage out;
    EXPECT_EQ(decodedIcon(sizes, out, 32, 32).chosen, 2);
    EXPECT_EQ(decodedIcon(sizes, out, 24, 24).chosen, 2);
    EXPECT_EQ(decodedIcon(sizes, out, 64, 64).chosen, 3);
    EXPECT_EQ(out.pixels.width, 48);
    const Bytes depths = iconFile({bmpEntry(32, 32, 4), bmpEntry(32, 32, 32)});
    EXPECT_EQ(decodedIcon(depths, out, 32, 32, 8).chosen, 1);
    // One entry is used whatever its size; 256 x 256 (size bytes 0) is scored as 256.
    EXPECT_EQ(decodedIcon(iconFile({bmpEntry(8, 8, 24)}), out, 200, 200).chosen, 1);
    const Bytes big = iconFile({pngEntry(256, 256), bmpEntry(16, 16, 32)});
    const IconReadResult r = decodedIcon(big, out, 256, 256);
    EXPECT_EQ(r.chosen, 1);
    EXPECT_EQ(r.entries[0].width, 256);
    EXPECT_EQ(out.pixels.width, 256);
}

// An icon of three sizes as the screens read it: at its own size the 32 px entry, and to be shown at
// 40 x 30 the entry nearest that, 48 px, larger than the one read at its own size and still within
// the pixel rule. (The same file seeds the picture fuzz target.)
TEST(IconReader, AnIconShownLargerThanItsOwnSizeGivesItsLargerEntry)
{
    const Bytes ico = iconFile({pngEntry(16, 16), pngEntry(32, 32), pngEntry(48, 48)});
    const QByteArray bytes(reinterpret_cast<const char*>(ico.data()), qsizetype(ico.size()));
    const QImage own = ImageHelpers::ReadPictureBytes(bytes);
    const QImage shown = ImageHelpers::ReadPictureBytes(bytes, {}, QSize(40, 30));
    EXPECT_EQ(own.size(), QSize(32, 32));
    EXPECT_GE(shown.width(), 40);
    EXPECT_GT(shown.width(), own.width());
    EXPECT_TRUE(pixelsWithinCap(shown.width(), shown.height()));
}

TEST(IconReader, DirectoryListingAndLocalPatching)
{
    // A 16-bit entry, a BMP entry whose header bit count is 0 (the directory's 8 is used) and a
    // 512-pixel PNG entry (its size bytes stay as the directory says).
    IconEntry zeroBits = bmpEntry(16, 16, 8);
    zeroBits.data[14] = 0;
    IconEntry large = pngEntry(512, 512);
    large.width = 32;
    large.height = 32;
    const Bytes ico = iconFile({bmpEntry(16, 16, 16), zeroBits, large});
    const Bytes before = ico;
    IconRequest request;
    request.directoryOnly = true;
    DecodedImage out;
    const IconReadResult listing = readIcon(view(ico), request, out);
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].bitDepth, 16);
    EXPECT_EQ(listing.entries[1].bitDepth, 8);
    EXPECT_EQ(listing.entries[2].bitDepth, 32);
    EXPECT_TRUE(listing.entries[2].isPng);
    EXPECT_EQ(listing.entries[2].width, 32);
    EXPECT_EQ(iconColourCount(16), 0xFFFF00);
    EXPECT_EQ(iconColourCount(24), int32_t(0xFF000000u));
    EXPECT_EQ(iconColourCount(32), -1);

    // Reading the zero-bit-count entry decodes it as 8-bit and leaves the caller's bytes alone.
    ASSERT_EQ(decodedIcon(ico, out, 16, 16, 8).chosen, 2);
    EXPECT_EQ(out.pixels.at(3, 2), maskBit(3, 2) ? 0u : dibPalette(5));
    EXPECT_TRUE(ico == before);
    // The PNG entry decodes at its own size.
    ASSERT_EQ(decodedIcon(ico, out, 600, 600).chosen, 3);
    EXPECT_EQ(out.pixels.width, 512);
}

TEST(IconReader, Refusals)
{
    DecodedImage out;
    const Bytes good = iconFile({bmpEntry(8, 8, 24)});
    auto refused = [&](Bytes ico) { return decodedIcon(ico, out).result == ReadResult::NotRecognised; };
    Bytes reserved = good;
    reserved[0] = 1;
    EXPECT_TRUE(refused(reserved));
    Bytes type3 = good;
    type3[2] = 3;
    EXPECT_TRUE(refused(type3));
    Bytes noEntries = good;
    noEntries[4] = 0;
    EXPECT_TRUE(refused(noEntries));
    Bytes sizes = good;
    sizes[6 + 8 + 3] = 0x7F; // bytes in resource far beyond the data
    EXPECT_TRUE(refused(sizes));
    Bytes offset = good;
    offset[6 + 12 + 3] = 0x7F; // image offset far beyond the data
    EXPECT_TRUE(refused(offset));
    EXPECT_TRUE(refused(Bytes(good.begin(), good.begin() + 5)));
    // A mask that would lie outside the entry's data: no image, never a read outside it.
    Bytes shortEntry = iconFile({bmpEntry(8, 8, 24)});
    shortEntry[6 + 8] = 60;
    shortEntry[6 + 9] = 0;
    EXPECT_EQ(decodedIcon(shortEntry, out).result, ReadResult::NoImage);
}
