#pragma once
// Clinic documents (RTF) that repeat one element the reader reads many times, each after a long
// text: control words and symbols, symbol words (dashes, bullets, quotes, spaces), groups side by side
// and inside one another, runs of changing format, highlighting and capitals, paragraphs and page,
// section and column breaks, characters, text in fonts of other charsets (single and double bytes,
// lead bytes left alone, the Symbol font), table cells, font entries with charsets and colour
// entries, fields (links, fields that show nothing, fields inside fields, long instructions, a picture
// in a link), hidden text, footnotes, skipped destinations (first-page headers and footers among
// them), binary data, documents one after the other, objects, and pictures (PNG, JPEG,
// progressive JPEG, bitmaps, metafiles), among them pictures that declare a huge size with little
// data, pictures shown huge, a PNG of 16 bits at 8000 x 8000, interlaced, from half a megabyte, and
// small JPEG of empty scans that declare much decode work. A test holds the reader, and the box that
// shows what it read, to the document's budget with each.
#include "clinic/rtf/RtfPackage.h"
#include "fuzz/repeats/PictureRepeats.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>
#include <zlib.h>

namespace faunora::repeats {

// A document is `prefix`, then `repeated` the times asked, then `closing` as many times, then `suffix`.
struct RtfElement {
    const char* name;
    QByteArray repeated;
    QByteArray prefix = {};
    QByteArray closing = {};
    QByteArray suffix = {};
};

namespace rtfdetail {

inline QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

inline QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

// A PNG whose header says another size, its CRC made anew: the data stays that of the small picture.
inline QByteArray pngClaiming(int width, int height)
{
    QByteArray png = encoded(sample(16, 16), "PNG");
    qToBigEndian(quint32(width), png.data() + 16);
    qToBigEndian(quint32(height), png.data() + 20);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    qToBigEndian(quint32(crc), png.data() + 29);
    return png;
}

// A JPEG whose frame says another size.
inline QByteArray jpegClaiming(int width, int height, bool progressive)
{
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray jpeg = encoded(grey, "JPEG", progressive);
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) {
            qToBigEndian(quint16(height), jpeg.data() + i + 5);
            qToBigEndian(quint16(width), jpeg.data() + i + 7);
            break;
        }
    return jpeg;
}

// A 24-bit bitmap of 8 x 8 white pixels, or only the header of one of the size given.
inline QByteArray dib(int width, int height, bool withPixels)
{
    QByteArray header(40, '\0');
    qToLittleEndian(quint32(40), header.data());
    qToLittleEndian(qint32(width), header.data() + 4);
    qToLittleEndian(qint32(height), header.data() + 8);
    qToLittleEndian(quint16(1), header.data() + 12);
    qToLittleEndian(quint16(24), header.data() + 14);
    return withPixels ? header + QByteArray(qsizetype((width * 3 + 3) / 4 * 4) * height, '\xff') : header + "\xff\xff\xff\xff";
}

// A progressive grey JPEG whose coefficients are all 0: a DC scan (a bit a block, or no data), then an
// AC scan and `refinements` of it, each end-of-band runs over the whole picture. Of 2048 x 2048 with 20
// refinements, 8.6 kB whose decode is just within the work rule of a picture (303 visits a block, four
// times libjpeg's six scans of it and the allowance); of 8192 x 8191 with 68, as many kB that the rule refuses.
inline QByteArray jpegOfEmptyScans(int width, int height, bool dcData, int refinements)
{
    QList<JpegScan> scans{{{0}, 0, 0, 0, 0, dcData}, {{0}, 1, 63, 0, 1}};
    for (int i = 0; i < refinements; ++i)
        scans.append({{0}, 1, 63, 1, 0});
    return picturedetail::jpegOfScans(width, height, {{1, 1}}, scans);
}

// A picture in a paragraph of its own, so that a document holds as many as its runs allow.
inline QByteArray picture(const QByteArray& word, const QByteArray& data, const QByteArray& size = "\\picwgoal600\\pichgoal600")
{
    return "{\\pict\\" + word + size + " " + data.toHex() + "}\\par ";
}

} // namespace rtfdetail

inline QList<RtfElement> rtfElements()
{
    using namespace rtfdetail;
    const QByteArray tiny = "\\picwgoal60\\pichgoal60"; // 4 pixels
    const QByteArray package = writePackagedFile({"laudo.txt", "hemograma normal"}).toHex();
    const QByteArray fonts = "{\\fonttbl{\\f2\\fcharset238 Arial CE;}{\\f3\\fcharset128 MS Mincho;}{\\f4\\fcharset130 Gulim;}"
                             "{\\f5\\fcharset2 Symbol;}}";
    const QByteArray link = "{\\field{\\*\\fldinst HYPERLINK \"http://lab.example/laudo/98765\"}{\\fldrslt ";
    return {
        {"palavra de controle desconhecida", "\\xyzzy12 "},
        {"formato ligado e desligado", "\\b\\i\\ul\\strike\\super\\fs30\\cf1\\f1\\b0\\i0\\ulnone\\nosupersub\\plain "},
        {"alinhamento de parágrafo", "\\pard\\qc\\qr\\qj\\ql "},
        {"símbolos", "\\~\\_\\-\\*\\\\\\{\\}"},
        {"caractere hexadecimal", "\\'e9"},
        {"caractere unicode", "\\uc1\\u937?"},
        {"palavras de símbolo", "\\bullet\\emdash\\endash\\emspace\\enspace\\qmspace\\lquote\\rquote\\ldblquote\\rdblquote"
                                "\\zwj\\zwnj\\zwbj\\zwnbo\\ltrmark\\rtlmark "},
        {"texto da Europa Central", "\\'c8esk\\'e1 ", fonts + "\\f2 "},
        {"texto de dois bytes", "\\'8c\\'a2", fonts + "\\f3 "},
        {"primeiro byte sem o segundo", "\\'8c{}", fonts + "\\f3 "},
        {"texto Johab", "\\'88\\'81\\'d9\\'31", fonts + "\\f4 "},
        {"fonte Symbol", "\\'b7\\'61", fonts + "\\f5 "},
        {"troca de fonte entre os bytes", "\\f3\\'8c\\f2\\'a2", fonts},
        {"grupo vazio", "{}"},
        {"grupo com texto", "{x}"},
        {"grupos dentro de grupos", "{\\b ", "", "}"},
        {"trecho de formatação", "\\b x\\b0 y"},
        {"realce e maiúsculas", "{\\highlight1 x}{\\cb1 y}{\\caps z}\\highlight0\\caps0 "},
        {"parágrafo com muitos trechos", QByteArray("\\b x\\b0 y").repeated(999) + "\\par "},
        {"parágrafo", "\\par "},
        {"quebras de página, seção e coluna", "x\\page y\\sect z\\column "},
        {"parágrafo com barra", "\\\n"},
        {"linha de tabela", "x\\cell y\\cell\\row "},
        {"tabulação e quebra de linha", "\\tab\\line "},
        {"texto", "a"},
        {"palavras", "ab "},
        {"parágrafo de uma palavra longa", QByteArray(65000, 'w') + "\\par "},
        {"texto oculto", "{\\v oculto}"},
        {"nota de rodapé", "{\\footnote nota}"},
        {"destino ignorado", "{\\*\\foo x}"},
        {"cabeçalho e rodapé da primeira página", "{\\headerf x}{\\footerf y}"},
        {"link", link + "{\\ul laudo}}}"},
        {"campo que não mostra nada", "{\\field{\\*\\fldinst PAGE}{\\fldrslt }}"},
        {"campos dentro de campos", link, "", "}}"},
        {"instrução de campo longa", "x", "{\\field{\\*\\fldinst HYPERLINK \"http://lab.example/", "", "\"}{\\fldrslt laudo}}"},
        {"instrução de campo com grupos", "{\\b x}", "{\\field{\\*\\fldinst HYPERLINK ", "", "}{\\fldrslt laudo}}"},
        {"grupo de informação", "{\\info{\\title t}}"},
        {"dados binários", "\\bin4 abcd"},
        {"documentos seguidos", "}{\\rtf1 x"},
        {"tabela de fontes", "{\\f1 Arial;}", "{\\fonttbl", "", "}"},
        {"fontes com conjunto de caracteres", "{\\f1\\fcharset128\\cpg932 \\'82\\'6c\\'82\\'72 Mincho;}", "{\\fonttbl", "", "}"},
        {"tabela de cores", "\\red1\\green2\\blue3;", "{\\colortbl", "", "}"},
        {"arquivo incluído", "{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata " + package + "}}"},
        {"objeto desconhecido", "{\\object\\objemb{\\*\\objclass Word.Document.8}{\\*\\objdata 0105}}"},
        {"metarquivo", "{\\pict\\wmetafile8\\picw10\\pich10 0100}"},
        {"PNG pequena", picture("pngblip", encoded(sample(64, 48), "PNG"))},
        {"imagem num link", link + picture("pngblip", encoded(sample(8, 8), "PNG")) + "}}"},
        {"JPEG pequena", picture("jpegblip", encoded(sample(64, 48), "JPEG"))},
        {"bitmap pequeno", picture("dibitmap0", dib(8, 8, true))},
        {"PNG mostrada enorme", picture("pngblip", encoded(sample(8, 8), "PNG"), "\\picwgoal999999999\\pichgoal999999999")},
        {"PNG de escala negativa", picture("pngblip", encoded(sample(8, 8), "PNG"), "\\picscalex-500\\picscaley-500")},
        {"PNG grande de poucos dados", picture("pngblip", pngClaiming(8192, 8191))},
        {"PNG acima do limite", picture("pngblip", pngClaiming(60000, 60000))},
        {"JPEG grande de poucos dados", picture("jpegblip", jpegClaiming(8000, 8000, false))},
        {"JPEG progressiva grande de poucos dados", picture("jpegblip", jpegClaiming(8000, 6000, true))},
        {"JPEG acima do limite", picture("jpegblip", jpegClaiming(65000, 65000, false))},
        {"bitmap grande de poucos dados", picture("dibitmap0", dib(8000, 8000, false))},
        {"bitmap acima do limite", picture("dibitmap0", dib(30000, 30000, false))},
        {"PNG de 16 bits entrelaçada de 8000 x 8000", picture("pngblip", picturedetail::pngOfZeros(8000, 8000, 16, true))},
        {"JPEG de 8192 x 8191 em varreduras vazias", picture("jpegblip", jpegOfEmptyScans(8192, 8191, false, 68), tiny)},
        {"JPEG no limite do trabalho de uma imagem", picture("jpegblip", jpegOfEmptyScans(2048, 2048, true, 20), tiny)},
        {"PNG de um bit de 8192 x 8191", picture("pngblip", picturedetail::pngOfZeros(8192, 8191, 1, false, 0), tiny)},
    };
}

// The document of `times` elements after a long text.
inline QByteArray rtfDocument(const RtfElement& element, int times)
{
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Courier New;}{\\f1 Arial;}}"
                   "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24 ");
    rtf += QByteArray("Laudo do exame de sangue ").repeated(2000) + "\\par ";
    rtf += element.prefix + element.repeated.repeated(times) + element.closing.repeated(times) + element.suffix;
    return rtf + "}";
}

} // namespace faunora::repeats
