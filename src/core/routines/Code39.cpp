/*
 * Turns a text into filled rectangles, left to right, on a QPainter. Each character becomes a
 * pattern of nine 'n' or 'w' elements, and Desenho paints that pattern while moving its x position
 * on, so characters must be drawn in symbol order and the closing gap last. DesenhaCodigo39 puts
 * the painter in device pixels, calls the bar routine and then prints the text below.
 */
#include "core/routines/Code39.h"

#include "platform/VbFormat.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace faunora {

namespace {

constexpr int kInicioX = 10;
constexpr int kAlturaBarras = 35; // rows topo .. topo + 35
const QColor kBranco(255, 255, 255);
const QColor kPreto(0, 0, 0);

// The published table: a 1 marks a wide element, in the order bar, space, bar, ... bar.
const char* padraoBinario(char c)
{
    switch (c) {
    case '0': return "000110100"; case '1': return "100100001"; case '2': return "001100001";
    case '3': return "101100000"; case '4': return "000110001"; case '5': return "100110000";
    case '6': return "001110000"; case '7': return "000100101"; case '8': return "100100100";
    case '9': return "001100100"; case 'A': return "100001001"; case 'B': return "001001001";
    case 'C': return "101001000"; case 'D': return "000011001"; case 'E': return "100011000";
    case 'F': return "001011000"; case 'G': return "000001101"; case 'H': return "100001100";
    case 'I': return "001001100"; case 'J': return "000011100"; case 'K': return "100000011";
    case 'L': return "001000011"; case 'M': return "101000010"; case 'N': return "000010011";
    case 'O': return "100010010"; case 'P': return "001010010"; case 'Q': return "000000111";
    case 'R': return "100000110"; case 'S': return "001000110"; case 'T': return "000010110";
    case 'U': return "110000001"; case 'V': return "011000001"; case 'W': return "111000000";
    case 'X': return "010010001"; case 'Y': return "110010000"; case 'Z': return "011010000";
    case '-': return "010000101"; case '.': return "110000100"; case ' ': return "011000100";
    case '$': return "010101000"; case '/': return "010100010"; case '+': return "010001010";
    case '%': return "000101010";
    case '*': case '\x01': case '\x02': return "010010100";
    default: return nullptr;
    }
}

// Letter by letter, as the symbol is: no letter turns into two.
QString maiusculas(const QString& texto)
{
    QString maiusculo = texto;
    for (QChar& c : maiusculo)
        c = c.toUpper();
    return maiusculo;
}

int larguraEstreita(double estreita)
{
    // CInt rounds halves to even, so 2.5 gives 2; 0.5 gives 0, which is raised to 1 so that the
    // bars never vanish.
    const int n = CInt(estreita);
    return n < 1 ? 1 : n;
}

class Desenho {
public:
    Desenho(QPainter& p, int esquerda, int topo, int linhas, int n)
        : m_p(p), m_topo(topo), m_linhas(linhas), m_n(n), m_x(esquerda)
    {
    }

    void caractere(const QString& padrao)
    {
        // Even positions are bars and odd ones spaces. Each bar is preceded by one white box, or
        // two when the space before it is wide; at i = 0 that box is the gap between characters.
        // 'A' (wnnnnwnnw) takes 6 white and 7 black widths, 13 in all. An empty pattern paints
        // nothing and leaves x where it was.
        for (int i = 0; i < padrao.size(); i += 2) {
            if (i > 0 && padrao.at(i - 1) == u'w')
                caixa(kBranco, m_n);
            caixa(kBranco, m_n);
            caixa(kPreto, padrao.at(i) == u'w' ? 2 * m_n : m_n);
        }
    }
    int fecha()
    {
        caixa(kBranco, m_n);
        return m_x;
    }

private:
    void caixa(const QColor& cor, int largura)
    {
        m_p.fillRect(QRect(m_x, m_topo, largura, m_linhas), cor);
        m_x += largura;
    }

    QPainter& m_p;
    int m_topo;
    int m_linhas;
    int m_n;
    int m_x;
};

} // namespace

QString PadraoCodigo39(QChar caractere)
{
    const ushort codigo = caractere.unicode();
    // The range test comes before the narrowing to char: without it U+0141 would be cut to 0x41
    // and drawn as 'A'.
    const char* binario = codigo <= 'Z' ? padraoBinario(char(codigo)) : nullptr;
    if (!binario)
        return QString();
    QString padrao;
    for (const char* b = binario; *b; ++b)
        padrao += *b == '1' ? u'w' : u'n';
    return padrao;
}

int DesenhaBarrasCodigo39(const QString& texto, int esquerda, int topo, int altura, double estreita,
                          QPainter& superficie)
{
    // The last row is inclusive, hence altura + 1: a height of 35 fills 36 rows.
    Desenho desenho(superficie, esquerda, topo, altura + 1, larguraEstreita(estreita));
    // Codes 1 and 2 stand for the start and stop marks. With "A", x = 10 and a narrow width of 1,
    // three characters take 39 pixels and the gap 1, so 50 is returned.
    const QString simbolo = QChar(1) + maiusculas(texto) + QChar(2);
    for (const QChar c : simbolo)
        desenho.caractere(PadraoCodigo39(c));
    return desenho.fecha();
}

void DesenhaCodigo39(const QString& texto, short topo, double estreita, QPainter& superficie)
{
    const QString maiusculo = maiusculas(texto);
    // Pixel coordinates of the device, kept after the call like the font.
    superficie.resetTransform();
    superficie.setViewTransformEnabled(false);
    superficie.setFont(QFont(QStringLiteral("Courier New"), 12));
    DesenhaBarrasCodigo39(maiusculo, kInicioX, topo, kAlturaBarras, estreita, superficie);

    // Measured for the painter's own device, after the font is set, since a printer's resolution
    // differs from a screen's. drawText takes the baseline, so adding the ascent puts the top of
    // the text on the first row under the bars.
    const QFontMetrics metricas(superficie.font(), superficie.device());
    superficie.drawText(QPoint(25, topo + 36 + metricas.ascent()), maiusculo);
}

} // namespace faunora
