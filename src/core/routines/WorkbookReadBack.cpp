#include "core/routines/WorkbookReadBack.h"

#include "core/routines/WorkbookPartXml.h"
#include "platform/Workbook.h"
#include "platform/ZipArchive.h"

#include <QHash>
#include <QStringDecoder>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace faunora {

namespace {

const QString kSemConferir = QStringLiteral("a planilha gravada não pôde ser conferida: ");

struct CelulaLida {
    qint64 linha = -1, coluna = -1;
    std::string tipo, valor;
};

QString celulaAMais(const CelulaLida& c)
{
    return QStringLiteral("a planilha gravada tem a célula da linha %1, coluna %2, que não foi exportada").arg(c.linha + 1).arg(c.coluna + 1);
}

QString parteDanificada(const QString& parte)
{
    return kSemConferir + QStringLiteral("a parte %1 está incompleta ou danificada").arg(parte);
}

size_t marcaDoTexto(QStringView texto) { return qHash(texto, size_t(0x9E3779B97F4A7C15ull)); }

// The number a value holds, as a reader takes it (blanks around it let go); nullopt when it holds none
// (a whole number, for an index the file writes).
template <typename Numero>
std::optional<Numero> lidoComo(QByteArrayView v)
{
    v = v.trimmed();
    Numero n = 0;
    const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.isEmpty() || erro != std::errc() || fim != v.data() + v.size())
        return std::nullopt;
    return n;
}
std::optional<double> numeroLido(QByteArrayView v) { return lidoComo<double>(v); }
std::optional<quint64> inteiroLido(QByteArrayView v) { return lidoComo<quint64>(v); }

// The number as the writer keeps it: 16 significant digits.
double dezesseisDigitos(double n)
{
    char texto[32];
    const auto fim = std::to_chars(texto, texto + sizeof texto, n, std::chars_format::general, 16).ptr;
    double lido = n;
    std::from_chars(texto, fim, lido);
    return lido;
}

} // namespace

struct PlanilhaGravada::Leitura {
    ZipArchive zip;
    QString aba, parteDaAba;
    std::vector<size_t> textos; // the mark of each shared text, by its index
    std::unique_ptr<XmlDaParte> folha;
    QStringDecoder utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString texto; // the text marked last, its room kept for the next
    QString motivo;
    // Where the sheet's reading stands.
    qint64 linha = -1, coluna = -1;
    CelulaLida lida;
    QByteArrayView pedaco;
    bool naCelula = false, noValor = false, temValor = false;
    int fonetica = 0; // reading aids (rPh) open, whose text is no part of the cell's

    explicit Leitura(const QString& caminho) : zip(caminho) {}

    bool falha(const QString& porque)
    {
        if (motivo.isEmpty())
            motivo = porque;
        return false;
    }
    std::optional<size_t> marcaDoLido(QByteArrayView bytes);
    bool leDiretorio();
    bool lePartes(const QString& textosCompartilhados);
    bool leTextos(const QString& parte);
    bool leParte(const QString& parte);
    bool proximaCelula();
    void abreNaFolha();
    bool fechaNaFolha();
    const CelulaLida* celulaEm(quint32 linha, quint32 coluna);
    bool naoGravada(quint32 linha, quint32 coluna);
};

// The mark of a text the file holds (UTF-8 as read, references decoded), as a reader takes it;
// nullopt when its bytes are no UTF-8.
std::optional<size_t> PlanilhaGravada::Leitura::marcaDoLido(QByteArrayView bytes)
{
    utf8.resetState();
    texto.resize(bytes.size()); // UTF-16 takes no more units than UTF-8 bytes
    texto.resize(utf8.appendToBuffer(texto.data(), bytes) - texto.constData());
    if (utf8.hasError())
        return std::nullopt;
    return marcaDoTexto(unescapeXlsx(texto));
}

// The workbook's one sheet and the part that holds it, from the workbook part and its relations;
// then every other part.
bool PlanilhaGravada::Leitura::leDiretorio()
{
    if (!zip.isOpen())
        return falha(kSemConferir + QStringLiteral("o arquivo está incompleto ou danificado"));
    QList<std::pair<QString, QByteArray>> abas; // name, relation
    const QString livro = QStringLiteral("xl/workbook.xml");
    XmlDaParte xml(zip.read(livro));
    for (XmlDaParte::Marca m; (m = xml.proxima()) != XmlDaParte::Marca::Fim;) {
        if (m == XmlDaParte::Marca::Erro)
            return falha(parteDanificada(livro));
        if (m == XmlDaParte::Marca::Abre && xml.eh("sheet"))
            abas.append({QString::fromUtf8(xml.atributo("name")), xml.atributo("r:id").toByteArray()});
    }
    if (abas.size() != 1 || abas.front().first != aba)
        return falha(QStringLiteral("a planilha gravada não tem só a aba \"%1\"").arg(aba));

    const QString relacoes = QStringLiteral("xl/_rels/workbook.xml.rels");
    QString textosCompartilhados;
    XmlDaParte rels(zip.read(relacoes));
    for (XmlDaParte::Marca m; (m = rels.proxima()) != XmlDaParte::Marca::Fim;) {
        if (m == XmlDaParte::Marca::Erro)
            return falha(parteDanificada(relacoes));
        if (m != XmlDaParte::Marca::Abre || !rels.eh("Relationship"))
            continue;
        const QString alvo = QString::fromUtf8(rels.atributo("Target"));
        const QString parte = alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
        if (rels.atributo("Id") == abas.front().second)
            parteDaAba = parte;
        else if (rels.atributo("Type").endsWith("/sharedStrings"))
            textosCompartilhados = parte;
    }
    if (parteDaAba.isEmpty() || !zip.contains(parteDaAba))
        return falha(parteDanificada(relacoes));
    return lePartes(textosCompartilhados);
}

// Every part but the sheet's, each to its end: the shared texts kept as marks, the others read through.
bool PlanilhaGravada::Leitura::lePartes(const QString& textosCompartilhados)
{
    for (const QString& parte : zip.names()) {
        if (parte == parteDaAba)
            continue;
        if (!(parte == textosCompartilhados ? leTextos(parte) : leParte(parte)))
            return falha(parteDanificada(parte));
    }
    folha = std::make_unique<XmlDaParte>(zip.read(parteDaAba));
    return true;
}

bool PlanilhaGravada::Leitura::leParte(const QString& parte)
{
    if (parte.endsWith(QLatin1String(".xml")) || parte.endsWith(QLatin1String(".rels"))) {
        XmlDaParte xml(zip.read(parte));
        XmlDaParte::Marca m;
        while ((m = xml.proxima()) != XmlDaParte::Marca::Fim && m != XmlDaParte::Marca::Erro) {
        }
        return m == XmlDaParte::Marca::Fim;
    }
    const std::unique_ptr<ZipArchive::Reader> membro = zip.read(parte);
    if (!membro)
        return false;
    for (QByteArray p; membro->next(&p);)
        if (p.isEmpty())
            return true;
    return false;
}

// The table of shared texts: the text of each item's runs, without the reading aids.
bool PlanilhaGravada::Leitura::leTextos(const QString& parte)
{
    XmlDaParte xml(zip.read(parte));
    QByteArray item;
    bool noItem = false, noTexto = false;
    int aids = 0;
    for (;;) {
        switch (xml.proxima()) {
        case XmlDaParte::Marca::Abre:
            if (xml.eh("si")) {
                if (noItem)
                    return false;
                noItem = true;
                item.resize(0);
            }
            aids += xml.eh("rPh");
            noTexto = noItem && xml.eh("t");
            break;
        case XmlDaParte::Marca::Texto:
            if (noTexto && aids == 0) {
                if (!xml.texto(&pedaco))
                    return false;
                item.append(pedaco);
            }
            break;
        case XmlDaParte::Marca::Fecha:
            aids -= xml.eh("rPh");
            noTexto = false;
            if (noItem && xml.eh("si")) {
                const std::optional<size_t> marca = marcaDoLido(item);
                if (!marca)
                    return false;
                textos.push_back(*marca);
                noItem = false;
            }
            break;
        case XmlDaParte::Marca::Fim:
            return !noItem;
        case XmlDaParte::Marca::Erro:
            return false;
        }
    }
}

void PlanilhaGravada::Leitura::abreNaFolha()
{
    if (folha->eh("row")) {
        const std::optional<quint64> dada = inteiroLido(folha->atributo("r"));
        linha = dada && *dada > 0 ? qint64(*dada) - 1 : linha + 1;
        coluna = -1;
    } else if (folha->eh("c")) {
        int l = 0, c = 0;
        if (const QByteArrayView r = folha->atributo("r"); parseCellReference(QUtf8StringView(r.data(), r.size()), &l, &c)) {
            linha = l;
            coluna = c;
        } else {
            ++coluna;
        }
        const QByteArrayView tipo = folha->atributo("t");
        lida.tipo.assign(tipo.data(), size_t(tipo.size())); // what they hold serves the next cell
        lida.valor.clear();
        naCelula = true;
        temValor = false;
    } else if (naCelula && (folha->eh("v") || folha->eh("t"))) {
        noValor = fonetica == 0;
        temValor = true;
    } else if (naCelula) {
        fonetica += folha->eh("rPh");
        temValor = temValor || folha->eh("is");
    }
}

// True when the element closed is a cell with a value (then in `lida`).
bool PlanilhaGravada::Leitura::fechaNaFolha()
{
    noValor = false;
    fonetica -= naCelula && folha->eh("rPh");
    if (!folha->eh("c"))
        return false;
    naCelula = false;
    lida.linha = linha;
    lida.coluna = coluna;
    // A reader takes an empty value as no cell, but for a text written in the cell.
    return temValor && (!lida.valor.empty() || lida.tipo == "inlineStr" || lida.tipo == "str");
}

// The sheet's next cell with a value (in `lida`); false at the part's end or at damage (then motivo).
bool PlanilhaGravada::Leitura::proximaCelula()
{
    for (;;) {
        switch (folha->proxima()) {
        case XmlDaParte::Marca::Abre:
            if (folha->profundidade() == 1 && !folha->eh("worksheet"))
                return falha(parteDanificada(parteDaAba));
            abreNaFolha();
            break;
        case XmlDaParte::Marca::Texto:
            if (noValor) {
                if (!folha->texto(&pedaco))
                    return falha(parteDanificada(parteDaAba));
                lida.valor.append(pedaco.data(), size_t(pedaco.size()));
            }
            break;
        case XmlDaParte::Marca::Fecha:
            if (fechaNaFolha())
                return true;
            break;
        case XmlDaParte::Marca::Fim:
            return false;
        case XmlDaParte::Marca::Erro:
            return falha(parteDanificada(parteDaAba));
        }
    }
}

// The sheet's next cell, which must stand at (l, c); nullptr when it does not (then motivo).
const CelulaLida* PlanilhaGravada::Leitura::celulaEm(quint32 l, quint32 c)
{
    if (!motivo.isEmpty())
        return nullptr;
    if (!proximaCelula())
        naoGravada(l, c);
    else if (lida.linha < l || (lida.linha == l && lida.coluna < c))
        falha(celulaAMais(lida));
    else if (lida.linha == l && lida.coluna == c)
        return &lida;
    else
        naoGravada(l, c);
    return nullptr;
}

bool PlanilhaGravada::Leitura::naoGravada(quint32 l, quint32 c)
{
    return falha(QStringLiteral("a célula da linha %1, coluna %2 não foi gravada como exportada").arg(l + 1).arg(c + 1));
}

PlanilhaGravada::PlanilhaGravada(const QString& caminho, const QString& aba) : d(std::make_unique<Leitura>(caminho))
{
    d->aba = aba;
    d->leDiretorio();
}

PlanilhaGravada::~PlanilhaGravada() = default;

bool PlanilhaGravada::numero(quint32 linha, quint32 coluna, double valor)
{
    const CelulaLida* c = d->celulaEm(linha, coluna);
    if (!c)
        return false;
    const std::optional<double> lido = c->tipo.empty() || c->tipo == "n" ? numeroLido(QByteArrayView(c->valor)) : std::nullopt;
    return (lido && (*lido == valor || *lido == dezesseisDigitos(valor))) || d->naoGravada(linha, coluna);
}

size_t PlanilhaGravada::marca(QStringView texto) { return marcaDoTexto(texto); }

bool PlanilhaGravada::texto(quint32 linha, quint32 coluna, QStringView valor)
{
    return textoDeMarca(linha, coluna, marcaDoTexto(valor));
}

bool PlanilhaGravada::textoDeMarca(quint32 linha, quint32 coluna, size_t marca)
{
    const CelulaLida* c = d->celulaEm(linha, coluna);
    if (!c)
        return false;
    std::optional<size_t> lida;
    if (c->tipo == "s") {
        const std::optional<quint64> i = inteiroLido(QByteArrayView(c->valor));
        if (i && *i < d->textos.size())
            lida = d->textos[*i];
    } else if (c->tipo == "inlineStr" || c->tipo == "str") {
        lida = d->marcaDoLido(QByteArrayView(c->valor));
    }
    return lida == marca || d->naoGravada(linha, coluna);
}

bool PlanilhaGravada::fim()
{
    if (d->motivo.isEmpty() && d->proximaCelula())
        d->falha(celulaAMais(d->lida));
    return d->motivo.isEmpty();
}

const QString& PlanilhaGravada::motivo() const { return d->motivo; }

} // namespace faunora
