/*
 * Draws Code 39 symbols into an image and reads the pixels back to check them against hand-written
 * bar patterns. desenha paints on a coloured background, walks along one row of the bars and
 * returns the run widths and the x where the symbol ends. The drawing tests compare those runs, or
 * the end position alone, with 13 narrow widths per character, the start and stop marks included,
 * plus one closing gap. The last test checks the pattern table directly, without drawing.
 */
#include "core/routines/Code39.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

// Neither black nor white, because the symbol paints its own white gaps: on a white background the
// closing gap could not be told from the paper and the end would be misread.
const QRgb kFundo = qRgb(0, 128, 255);

struct Resultado {
    QImage imagem;
    QString corridas; // runs along one row of the bars: "W1B2..." in narrow widths
    int fim = 0;      // first x after the symbol
};

// The symbol's left edge is fixed at x = 10; only the top row and the narrow width are passed on
// to the drawing.
Resultado desenha(const QString& texto, double estreita, int topo = 20, int largura = 1600)
{
    Resultado r{QImage(largura, 120, QImage::Format_RGB32), {}, 0};
    r.imagem.fill(kFundo);
    {
        // The block destroys the painter, which ends the painting before any pixel is read.
        QPainter p(&r.imagem);
        DesenhaCodigo39(texto, short(topo), estreita, p);
    }
    // qRound takes 2.5 to 3, while the width table expects that symbol drawn at 2, so the run
    // numbers are comparable for whole widths only.
    const int n = qMax(1, qRound(estreita)); // only for reading the runs back
    int x = 10;
    // The bars are 36 rows high, so 17 rows below the top is about their middle, clear of the text
    // printed under them.
    const int y = topo + 17;
    while (x < largura && r.imagem.pixel(x, y) != kFundo) {
        const QRgb cor = r.imagem.pixel(x, y);
        int inicio = x;
        while (x < largura && r.imagem.pixel(x, y) == cor)
            ++x;
        // A "?" stands for a colour that is neither pure black nor pure white, such as a blended
        // edge.
        r.corridas += QString(cor == qRgb(0, 0, 0) ? "B" : cor == qRgb(255, 255, 255) ? "W" : "?") +
                      QString::number((x - inicio) / n);
    }
    r.fim = x;
    return r;
}

// Start/stop "*" and the letter "A" of the published table, each with its narrow leading gap.
const QString kEstrela = "W1B1W2B1W1B2W1B2W1B1";
// The ten runs add up to 13 narrow widths: the gap, six narrow elements and three wide ones of 2.
const QString kA = "W1B2W1B1W1B1W2B1W1B2";

TEST(DesenhaCodigo39, KnownSymbolHasTheBarWidthsOfTheTable)
{
    const Resultado r = desenha("a", 1);
    EXPECT_EQ(r.corridas, kEstrela + kA + kEstrela + "W1");
    EXPECT_EQ(r.fim, 10 + 13 * 3 + 1);
    EXPECT_EQ(r.imagem.pixel(9, 37), kFundo); // nothing drawn left of the start mark
    for (int y : {19, 56})
        EXPECT_EQ(r.imagem.pixel(15, y), kFundo) << "bars span rows 20 to 55 only, y " << y;
    EXPECT_EQ(r.imagem.pixel(11, 20), qRgb(0, 0, 0));
    EXPECT_EQ(r.imagem.pixel(11, 55), qRgb(0, 0, 0));
    // Drawn twice as wide, the runs divide back to the same numbers, and the capital gives the
    // same symbol as the lower-case letter.
    EXPECT_EQ(desenha("A", 2).corridas, r.corridas);
}

TEST(DesenhaCodigo39, TotalWidthIsThirteenNarrowWidthsPerCharacterPlusOne)
{
    struct Caso {
        const char* texto;
        double estreita;
        int n;
        int desenhaveis;
    };
    // Halves go to the even width (1.5 and 2.5 give 2, 3.5 gives 4), and anything below 1 is drawn
    // at 1. desenhaveis counts only characters that have a pattern: "12#@,!3" has 3.
    const Caso casos[] = {
        {"", 1, 1, 0},          {"ABC-123", 1, 1, 7},  {"VAC 01.$/+%", 1, 1, 11}, {"x*y", 1, 1, 3},
        {"12#@,!3", 1, 1, 3},   {"ÉÇ9", 1, 1, 1},      {"7", 0.4, 1, 1},         {"7", 2.5, 2, 1},
        {"7", 3.5, 4, 1},       {"7", -3, 1, 1},       {"7", 1.5, 2, 1},
    };
    for (const Caso& c : casos) {
        const Resultado r = desenha(QString::fromUtf8(c.texto), c.estreita);
        // The 2 is for the start and stop marks. "ABC-123" at width 1 ends at 10 + 13 * 9 + 1 =
        // 128.
        EXPECT_EQ(r.fim, 10 + 13 * c.n * (c.desenhaveis + 2) + c.n) << c.texto << " n " << c.estreita;
        EXPECT_FALSE(r.corridas.contains('?')) << c.texto;
    }
    EXPECT_EQ(desenha("", 1).fim, 37);
}

TEST(DesenhaCodigo39, StarInsideTheTextIsTheStartStopPattern)
{
    const QString corridas = desenha("*", 1).corridas;
    EXPECT_EQ(corridas, kEstrela + kEstrela + kEstrela + "W1");
    EXPECT_EQ(desenha("#*@", 1).corridas, corridas); // characters outside the table draw nothing
    EXPECT_EQ(desenha("a!a", 1).corridas, kEstrela + kA + kA + kEstrela + "W1");
}

TEST(DesenhaCodigo39, PrintsTheUpperCasedTextAndLeavesPixelsAndFont)
{
    QImage imagem(600, 120, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    // The scale is there to be dropped: the drawing must reset it, or the bars would land at three
    // times these positions.
    p.scale(3, 3);
    DesenhaCodigo39("abc#", 10, 1, p);
    EXPECT_TRUE(p.transform().isIdentity());
    EXPECT_EQ(p.font().family(), "Courier New");
    EXPECT_EQ(p.font().pointSize(), 12);
    p.end();

    // Some ink under the bars, from x = 25 on, starting at row y + 36.
    int tinta = 0;
    // With the top at 10 the last bar row is 45, so dark pixels from row 46 down can only be the
    // printed text.
    for (int y = 46; y < 80; ++y)
        for (int x = 0; x < 600; ++x)
            if (qGray(imagem.pixel(x, y)) < 128) {
                EXPECT_GE(x, 25);
                ++tinta;
            }
    EXPECT_GT(tinta, 20);
    // In device pixels whatever the caller's scale: the stop mark's last bar ends at 10 + 13 * 5.
    EXPECT_EQ(imagem.pixel(10 + 13 * 5 - 1, 20), qRgb(0, 0, 0));
    EXPECT_EQ(imagem.pixel(10 + 13 * 5, 20), qRgb(255, 255, 255));
}

TEST(PadraoCodigo39, TableHasThreeWideElementsPerCharacter)
{
    const QString simbolos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
    for (const QChar c : simbolos) {
        const QString padrao = PadraoCodigo39(c);
        // Stops the test on a short pattern, since the next loop indexes all nine positions.
        ASSERT_EQ(padrao.size(), 9) << QString(c).toStdString();
        EXPECT_EQ(padrao.count(u'w'), 3) << QString(c).toStdString();
    }
    for (const QChar c : QString("$/+%")) { // three wide spaces, every bar narrow
        const QString padrao = PadraoCodigo39(c);
        // Elements alternate from a bar, so even positions are bars and odd ones spaces.
        for (int i = 0; i < 9; i += 2)
            EXPECT_EQ(padrao.at(i), u'n') << QString(c).toStdString();
    }
    EXPECT_EQ(PadraoCodigo39('$'), "nwnwnwnnn");
    EXPECT_EQ(PadraoCodigo39(QChar(1)), PadraoCodigo39('*'));
    EXPECT_EQ(PadraoCodigo39(QChar(2)), PadraoCodigo39('*'));
    // The lower-case "a" has no pattern of its own; it is DesenhaCodigo39 that raises the text to
    // capitals before looking it up.
    for (const QChar c : QString::fromUtf8("#@,!a[É\x03"))
        EXPECT_TRUE(PadraoCodigo39(c).isEmpty()) << QString(c).toStdString();
    // No two characters share a pattern.
    QStringList vistos;
    for (const QChar c : simbolos) {
        EXPECT_FALSE(vistos.contains(PadraoCodigo39(c)));
        vistos << PadraoCodigo39(c);
    }
}

} // namespace
