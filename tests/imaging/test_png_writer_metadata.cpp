// PNG property store and its chunks (tEXt, zTXt, tIME, bKGD): cleaning rules, store semantics and
// the exact chunk bytes.
#include "PngChunks.h"
#include "WriterTestSupport.h"

#include "imaging/writers/PngWriter.h"

#include <QDateTime>
#include <zlib.h>

using namespace faunora;
using namespace faunora::testing;

namespace {

// Sets properties on a PngWriter, saves a small picture and compares the text, time and background
// chunks byte for byte with expected data. DataOf gathers the contents of one chunk type in file
// order, and Text builds the expected tEXt content to hold against it. Other checks read values
// back through GetProperty, which shows that cleaning happens when a value is stored, not when it
// is written. The writer keeps its properties from one save to the next, so within a test each
// step builds on the ones before it.
std::vector<QByteArray> DataOf(const std::vector<Chunk>& chunks, const char* type)
{
    std::vector<QByteArray> d;
    for (const auto& c : chunks)
        if (c.type == type)
            d.push_back(c.data);
    return d;
}

QByteArray Save(PngWriter& w, const PixelBuffer& p, int alphaKind = 0)
{
    QByteArray out;
    EXPECT_TRUE(w.SaveAsPNG(p, alphaKind, QString(), out));
    return out;
}

// A tEXt chunk is the keyword, one zero byte, then the text with no terminator.
QByteArray Text(const char* keyword, const QByteArray& text)
{
    return QByteArray(keyword) + '\0' + text;
}

// Built once and shared, since the tests only read it. An RGB picture brings no palette of its
// own, so the metadata chunks stand out.
const PixelBuffer& Rgb() // more colours than a palette holds
{
    static const PixelBuffer p = PhotoLike(40, 40);
    return p;
}

} // namespace

TEST(PngMetadata, ChunkOrderAroundTheImage)
{
    PngWriter w;
    // Set out of order on purpose: the file must follow the writer's own order. Each value carries
    // its id, so a swapped text shows up at once.
    for (int id : {PngProperties::Comment, PngProperties::Title, PngProperties::Software, PngProperties::Author})
        ASSERT_TRUE(w.SetProperty(id, QString("v%1").arg(id), {}));
    ASSERT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "x", "Loja"));
    ASSERT_TRUE(w.SetProperty(PngProperties::ModificationTime, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)), {}));
    ASSERT_TRUE(w.SetProperty(PngProperties::BackgroundColour, 0xFF8040, {}));
    // One clear and one opaque colour make a palette of two entries, leaving index 2 for the
    // background.
    PixelBuffer holes = Filled(2, 1, 0);
    holes.pixels[1] = Argb(255, 0x40, 0x10, 0x20);
    auto chunks = Chunks(Save(w, holes, 1));
    // Title and Author go before the palette, the other texts after the image data. PNG requires
    // bKGD and tRNS to come after PLTE and before IDAT.
    EXPECT_EQ(Types(chunks), (QList<QByteArray>{"IHDR", "tEXt", "tEXt", "PLTE", "bKGD", "tRNS", "IDAT", "tIME",
                                                "tEXt", "tEXt", "tEXt", "IEND"}));
    EXPECT_EQ(DataOf(chunks, "tEXt"), (std::vector<QByteArray>{Text("Title", "v1"), Text("Author", "v2"),
                                                               Text("Software", "v32"), Text("Comment", "v512"),
                                                               Text("Loja", "x")}));
    // The year is big-endian, 0x07E8 = 2024, then month 2, day 29, 13:05:09. The time is written
    // as given, with no shift to another zone.
    EXPECT_EQ(DataOf(chunks, "tIME").at(0), bytesOf({0x07, 0xE8, 0x02, 0x1D, 0x0D, 0x05, 0x09}));
    // The background colour is appended to the palette and named by index.
    EXPECT_EQ(DataOf(chunks, "PLTE").at(0).right(3), bytesOf({0x40, 0x80, 0xFF}));
    EXPECT_EQ(DataOf(chunks, "bKGD").at(0), bytesOf({2}));
}

TEST(PngMetadata, BackgroundByColourType)
{
    PngWriter w;
    w.SetProperty(PngProperties::BackgroundColour, 0xFF8040, {});
    // RGB backgrounds are three 16-bit samples, so each 8-bit channel gets a zero high byte.
    EXPECT_EQ(DataOf(Chunks(Save(w, Rgb())), "bKGD").at(0), bytesOf({0, 0x40, 0, 0x80, 0, 0xFF}));
    // A grey picture takes a single sample, here the property's low byte 0x40.
    EXPECT_EQ(DataOf(Chunks(Save(w, Filled(2, 2, Argb(255, 7, 7, 7)))), "bKGD").at(0), bytesOf({0, 0x40}));

    // 255 colours: the background becomes entry 256; 256 colours: no room, no bKGD, still saved.
    auto colours = [](int n) {
        // The fill (1, 1, 2) differs from the colours made below, whose green is 3. It counts as
        // one more colour unless n covers all 256 pixels.
        PixelBuffer p = Filled(16, 16, Argb(255, 1, 1, 2));
        for (int i = 0; i < n; ++i)
            p.pixels[size_t(i)] = Argb(255, uint32_t(i), 3, 4);
        return p;
    };
    auto chunks = Chunks(Save(w, colours(254))); // 254 + the fill colour = 255
    EXPECT_EQ(DataOf(chunks, "PLTE").at(0).size(), 256 * 3);
    // The index is the entry's position from 0, so the 256th entry is 255, the highest a byte can
    // name.
    EXPECT_EQ(DataOf(chunks, "bKGD").at(0), bytesOf({255}));
    chunks = Chunks(Save(w, colours(256)));
    EXPECT_EQ(DataOf(chunks, "PLTE").at(0).size(), 256 * 3);
    EXPECT_TRUE(DataOf(chunks, "bKGD").empty());
    // Leaving bKGD out of one file does not clear the property; a later picture with room still
    // gets it.
    EXPECT_EQ(w.GetProperty(PngProperties::BackgroundColour, {}).toInt(), 0xFF8040);
}

TEST(PngMetadata, TextsAreNormalised)
{
    PngWriter w;
    w.SetProperty(PngProperties::Title, "a\r\nb\rc", {});
    // A control character such as the bell empties the whole text instead of being dropped from
    // it, while tab and line feed are let through.
    w.SetProperty(PngProperties::Author, QString("bell") + QChar(7), {});
    w.SetProperty(PngProperties::Description, QString("tab\there"), {});
    auto texts = DataOf(Chunks(Save(w, Rgb())), "tEXt");
    EXPECT_EQ(texts.at(0), Text("Title", "a\nb\nc"));
    EXPECT_EQ(texts.at(1), Text("Author", ""));
    // The emptied text still counts as set, so its chunk is written with the keyword and
    // separator.
    EXPECT_EQ(texts.at(1).size(), 7); // "Author", zero byte, nothing else
    EXPECT_EQ(texts.at(2), Text("Description", "tab\there"));
    EXPECT_EQ(w.GetProperty(PngProperties::Title, {}).toString(), "a\nb\nc");
    w.SetProperty(PngProperties::Title, QString(40000, 'x'), {});
    // Longer text is cut to 32700 characters and still accepted, so a caller learns of the cut
    // only by reading the value back.
    EXPECT_EQ(w.GetProperty(PngProperties::Title, {}).toString().size(), 32700);
    // Latin-1 in the file; anything else becomes '?'.
    w.SetProperty(PngProperties::Title, QString::fromUtf8("Ração €"), {});
    EXPECT_EQ(DataOf(Chunks(Save(w, Rgb())), "tEXt").at(0), Text("Title", "Ra\xE7\xE3o ?"));
}

TEST(PngMetadata, CustomKeywords)
{
    PngWriter w;
    // Outer spaces are trimmed and inner runs become one space, so this is stored as "Pet Shop".
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "1", "  Pet   Shop  "));
    EXPECT_EQ(w.GetProperty(PngProperties::CustomKeyword, "pet shop").toString(), "1");
    // Setting and reading ignore case, so this replaces the value and the spelling. Removal
    // compares exactly and must use the latest spelling.
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "2", "PET SHOP")); // same entry, new spelling
    EXPECT_FALSE(w.RemoveProperty(PngProperties::CustomKeyword, "Pet Shop"));  // removal needs "PET SHOP"
    // A keyword that matches a standard name in any case is stored under that property, so the
    // file never gets two Title texts this way.
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "t", "title"));    // names the standard title
    EXPECT_EQ(w.GetProperty(PngProperties::Title, {}).toString(), "t");
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "s", "SOURCE"));
    EXPECT_EQ(w.GetProperty(PngProperties::Source, {}).toString(), "s");
    // The no-break space (160) is turned into a plain space before the keyword is stored.
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "n", QString("a") + QChar(160) + "b"));
    EXPECT_EQ(w.GetProperty(PngProperties::CustomKeyword, "a b").toString(), "n");

    struct Refused { QString keyword; };
    // Refused are keywords with nothing left after trimming and those holding control characters,
    // including 0x85 and tab, which a text value may contain.
    for (const QString& k : {QString(), QString("   "), QString(QChar(160)) + QChar(160), QString("a") + QChar(0x85),
                             QString("tab\there"), QString("\x01x")})
        EXPECT_FALSE(w.SetProperty(PngProperties::CustomKeyword, "v", k)) << k.toStdString();
    QString eighty(80, 'k');
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "long", eighty));
    // PNG allows keywords of 1 to 79 bytes; the 80th character is cut off and the shortened
    // keyword is the one stored.
    EXPECT_EQ(w.GetProperty(PngProperties::CustomKeyword, QString(79, 'k')).toString(), "long");

    // Entries go out in list order; clearing one moves the last into its place.
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "3", "third"));
    auto texts = DataOf(Chunks(Save(w, Rgb())), "tEXt");
    QList<QByteArray> custom;
    for (const auto& t : texts)
        custom << t.left(t.indexOf('\0'));
    EXPECT_EQ(custom, (QList<QByteArray>{"Title", "Source", "PET SHOP", "a b", QByteArray(79, 'k'), "third"}));
    EXPECT_TRUE(w.RemoveProperty(PngProperties::CustomKeyword, "PET SHOP"));
    texts = DataOf(Chunks(Save(w, Rgb())), "tEXt");
    // Removing the first of four custom entries puts "third" in its slot, right after Title and
    // Source. Order is therefore not kept across removals.
    EXPECT_EQ(texts.at(2).left(5), QByteArray("third"));

    for (const QString& k : {QString("a b"), QString(79, 'k'), QString("third")})
        EXPECT_TRUE(w.RemoveProperty(PngProperties::CustomKeyword, k));
    // Only setting is redirected to the standard property. Reading or removing "title" as a custom
    // keyword looks in the custom list, now empty, and leaves Title alone.
    EXPECT_EQ(w.GetProperty(PngProperties::CustomKeyword, "title").toString(), "");
    EXPECT_FALSE(w.RemoveProperty(PngProperties::CustomKeyword, "third"));
    EXPECT_FALSE(w.RemoveProperty(PngProperties::CustomKeyword, "title"));
    EXPECT_EQ(w.GetProperty(PngProperties::Title, {}).toString(), "t");
}

TEST(PngMetadata, LongCustomTextsAreCompressed)
{
    PngWriter w;
    w.SetProperty(PngProperties::CustomKeyword, QString(1024, 'a'), "short");
    // The limit is 1024 characters: at 1024 a custom text stays plain, and one more makes it zTXt.
    w.SetProperty(PngProperties::CustomKeyword, QString(1025, 'b'), "long");
    w.SetProperty(PngProperties::Comment, QString(5000, 'c'), {}); // standard keywords stay tEXt
    auto chunks = Chunks(Save(w, Rgb()));
    // The two are the 1024-character custom text and the standard comment, which stays plain even
    // at 5000.
    EXPECT_EQ(DataOf(chunks, "tEXt").size(), 2u);
    auto z = DataOf(chunks, "zTXt");
    ASSERT_EQ(z.size(), 1u);
    // After the keyword come its terminating zero and the compression method, also 0, so the zlib
    // data starts at offset 6.
    EXPECT_EQ(z[0].left(6), QByteArray("long\0\0", 6));
    QByteArray text(2000, 0);
    uLongf len = uLongf(text.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &len,
                         reinterpret_cast<const Bytef*>(z[0].constData() + 6), uLong(z[0].size() - 6)),
              Z_OK);
    EXPECT_EQ(text.left(qsizetype(len)), QByteArray(1025, 'b'));
    // Qt reads both kinds of text chunk.
    QImage back = DecodeWithQt(Save(w, Rgb()), "png");
    EXPECT_EQ(back.text("long"), QString(1025, 'b'));
    EXPECT_EQ(back.text("short"), QString(1024, 'a'));
}

TEST(PngMetadata, StoreSemantics)
{
    PngWriter w;
    // An unset time reads as 30 December 1899, the zero of OLE automation dates, rather than as an
    // invalid value.
    EXPECT_EQ(w.GetProperty(PngProperties::ModificationTime, {}).toDateTime(),
              QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // -1 means no background. It cannot clash with a real colour, because stored colours keep just
    // their low 24 bits.
    EXPECT_EQ(w.GetProperty(PngProperties::BackgroundColour, {}).toInt(), -1);
    EXPECT_EQ(w.GetProperty(PngProperties::FilterChoice, {}).toInt(), 0);
    EXPECT_FALSE(w.GetProperty(3, {}).isValid());

    EXPECT_FALSE(w.SetProperty(3, "x", {}));
    // An empty variant or an object is refused, unlike an empty string, which counts as a value.
    EXPECT_FALSE(w.SetProperty(PngProperties::Title, QVariant(), {}));
    EXPECT_FALSE(w.SetProperty(PngProperties::Title, QVariant::fromValue(static_cast<QObject*>(nullptr)), {}));
    EXPECT_FALSE(w.SetProperty(PngProperties::ModificationTime, "not a date", {}));
    EXPECT_FALSE(w.SetProperty(PngProperties::BackgroundColour, "green", {}));
    // A number too large for a 32-bit integer is refused rather than cut down.
    EXPECT_FALSE(w.SetProperty(PngProperties::FilterChoice, 1e12, {}));

    EXPECT_TRUE(w.SetProperty(PngProperties::BackgroundColour, 0x7F00FF00, {}));
    // The top byte is dropped on storing: 0x7F00FF00 reads back as 0x00FF00.
    EXPECT_EQ(w.GetProperty(PngProperties::BackgroundColour, {}).toInt(), 0x00FF00);
    EXPECT_TRUE(w.SetProperty(PngProperties::ModificationTime, "2024-02-29 13:05:09", {}));
    EXPECT_TRUE(w.SetProperty(PngProperties::CustomKeyword, "v", "Kept"));
    EXPECT_TRUE(w.RemoveProperty(PngProperties::ModificationTime, {}));
    // Removal reports whether something was there, so the second call returns false.
    EXPECT_FALSE(w.RemoveProperty(PngProperties::ModificationTime, {}));
    // Removing one property must leave the custom entries untouched.
    EXPECT_EQ(w.GetProperty(PngProperties::CustomKeyword, "kept").toString(), "v");
    EXPECT_TRUE(w.SetProperty(PngProperties::FilterChoice, 5, {}));
    EXPECT_TRUE(w.RemoveProperty(PngProperties::FilterChoice, {}));
    EXPECT_EQ(w.filterChoice(), 0);
    EXPECT_FALSE(w.RemoveProperty(PngProperties::Warning, {}));
    EXPECT_TRUE(w.SetProperty(PngProperties::Warning, "", {})); // present, empty
    auto texts = DataOf(Chunks(Save(w, Rgb())), "tEXt");
    // A present but empty text still gives a chunk: "Warning" and its zero byte.
    EXPECT_EQ(texts.at(0), Text("Warning", ""));
}
