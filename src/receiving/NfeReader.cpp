#include "receiving/NfeReader.h"

#include "core/routines/Cnpj.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/XmlDepth.h"
#include "receiving/NotaGrid.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace faunora {

namespace {

constexpr double kMaiorValorDaNota = 1e12;
// What one file may hold besides its bytes (kMaiorNota): an NF-e has at most 990 items (nItem 1 to
// 990), and SEFAZ takes no message past 500 kB (fewer than 70,000 elements, each at least 7 bytes), so
// the rest is far beyond any invoice and bounds what is read before the document is built.
constexpr int kMaisItens = 990;
constexpr qint64 kMaisElementos = 100000;
constexpr qint64 kMaisCaracteres = 2000000;

// A value of the file that the check cannot compute with; the file is refused.
class ValorInvalido : public std::runtime_error {
public:
    explicit ValorInvalido(const QString& text) : std::runtime_error(text.toStdString()) {}
};

QString semPrefixo(const QString& nome)
{
    const qsizetype dois = nome.indexOf(u':');
    return dois < 0 ? nome : nome.mid(dois + 1);
}

QString nomeDe(const QDomNode& n) { return semPrefixo(n.nodeName()); }

QString textoDe(const QDomNode& n) { return n.isElement() ? n.toElement().text() : n.nodeValue(); }

// The child at that position (counted from 0, every kind of node), or a null node.
QDomNode filho(const QDomNode& n, int posicao)
{
    QDomNode c = n.firstChild();
    for (int i = 0; i < posicao && !c.isNull(); ++i)
        c = c.nextSibling();
    return c;
}

// The first child element whose name is one of `nomes`, or a null node.
QDomElement primeiroFilho(const QDomNode& n, const QStringList& nomes)
{
    for (QDomElement c = n.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (nomes.contains(nomeDe(c)))
            return c;
    return QDomElement();
}

// Every element of that name in document order, walked without recursion (a deep file is no risk).
QList<QDomElement> elementos(const QDomDocument& doc, const QString& nome)
{
    QList<QDomElement> achados;
    QDomNode n = doc.documentElement();
    while (!n.isNull()) {
        if (n.isElement() && nomeDe(n) == nome)
            achados << n.toElement();
        if (n.hasChildNodes()) {
            n = n.firstChild();
            continue;
        }
        while (!n.isNull() && n.nextSibling().isNull())
            n = n.parentNode();
        if (!n.isNull())
            n = n.nextSibling();
    }
    return achados;
}

// One item being read: its cells and its position in the file (for the message of a bad value).
struct Item {
    QStringList& cells;
    int numero;

    // The element's text as a number: every "." turned into the decimal comma, then read as the
    // regional settings read it.
    double valor(const QDomNode& e) const
    {
        const QString escrito = textoDe(e);
        double v = 0;
        if (!parseNumberBR(QString(escrito).replace(u'.', u','), &v) || !std::isfinite(v)
            || std::fabs(v) > kMaiorValorDaNota)
            throw ValorInvalido(QStringLiteral("Item %1: o valor \"%2\" de %3 não é um número válido.")
                                    .arg(numero).arg(escrito.left(40), nomeDe(e)));
        return v;
    }
    // The cell's number as the grid holds it ("0,0" before the file gives one).
    double celula(int coluna) const
    {
        double v = 0;
        return parseNumberBR(cells[coluna], &v) ? v : 0;
    }
    void formato(int coluna, double v, const char* mascara) { cells[coluna] = Format(v, QLatin1String(mascara)); }
    // A per-unit value: nothing when the quantity is 0 (the cell keeps what it held).
    void porUnidade(int coluna, const QDomNode& e)
    {
        const double total = valor(e);
        const double quantidade = celula(kQtdNota);
        if (quantidade != 0)
            formato(coluna, total / quantidade, "0.00");
    }
    void comVirgula(int coluna, const QDomNode& e) { cells[coluna] = textoDe(e).replace(u'.', u','); }
};

void leProduto(const QDomElement& prod, Item& item)
{
    static const QList<QPair<QString, int>> escritos = {
        {QStringLiteral("cProd"), kCodNota}, {QStringLiteral("cEAN"), kEanNota}, {QStringLiteral("xProd"), kDescricaoNota},
        {QStringLiteral("NCM"), kNcmNota}, {QStringLiteral("CEST"), kCest}, {QStringLiteral("CFOP"), kCfop},
        {QStringLiteral("uCom"), kUnNota},
    };
    for (QDomElement e = prod.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nome = nomeDe(e);
        for (const auto& [elemento, coluna] : escritos)
            if (nome == elemento)
                item.cells[coluna] = e.text();
        if (nome == QLatin1String("qCom"))
            item.formato(kQtdNota, item.valor(e), "0");
        else if (nome == QLatin1String("vUnCom"))
            item.formato(kCustoNota, item.valor(e), "0.00");
        else if (nome == QLatin1String("vProd"))
            item.formato(kTotNota, item.valor(e), "0.00");
        else if (nome == QLatin1String("vFrete"))
            item.porUnidade(kFreteNota, e);
        else if (nome == QLatin1String("vDesc")) {
            const double desconto = item.valor(e);
            const double quantidade = item.celula(kQtdNota);
            if (quantidade != 0)
                item.formato(kCustoNota, item.celula(kCustoNota) - desconto / quantidade, "0.00");
        }
    }
}

void leIcms(const QDomElement& icms, Item& item)
{
    for (QDomElement e = icms.firstChildElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nome = nomeDe(e);
        if (nome == QLatin1String("CST"))
            item.cells[kCstNota] = e.text();
        else if (nome == QLatin1String("pMVAST"))
            item.cells[kMvaNota] = e.text();
        else if (nome == QLatin1String("vICMSST"))
            item.porUnidade(kStNota, e);
        else if (nome == QLatin1String("pCredSN"))
            item.comVirgula(kPCredSN, e);
        else if (nome == QLatin1String("vCredICMSSN"))
            item.porUnidade(kVCredICMSSN, e);
    }
}

void leIpi(const QDomElement& ipi, Item& item)
{
    const QDomElement grupo = primeiroFilho(ipi, {QStringLiteral("IPINT"), QStringLiteral("IPITrib")});
    for (QDomElement e = grupo.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (nomeDe(e) == QLatin1String("pIPI")) {
            item.formato(kIpiNota, item.valor(e), "0.00");
            item.comVirgula(kIpiP, e);
        } else if (nomeDe(e) == QLatin1String("CST")) {
            item.comVirgula(kIpiCst, e);
        }
    }
}

// PIS and COFINS: the rate and the code of the first of the three groups the check knows; an item
// taxed by quantity (or with none of them) keeps "0".
void leContribuicao(const QDomElement& tributo, Item& item, const QString& nome, int colunaAliquota, int colunaCst)
{
    const QDomElement grupo = primeiroFilho(tributo, {nome + QLatin1String("Outr"), nome + QLatin1String("Aliq"),
                                                      nome + QLatin1String("NT")});
    for (QDomElement e = grupo.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (nomeDe(e) == QLatin1Char('p') + nome)
            item.comVirgula(colunaAliquota, e);
        else if (nomeDe(e) == QLatin1String("CST"))
            item.comVirgula(colunaCst, e);
    }
}

void leImpostos(const QDomElement& imposto, Item& item)
{
    for (QDomElement e = imposto.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nome = nomeDe(e);
        if (nome == QLatin1String("ICMS"))
            leIcms(e, item);
        else if (nome == QLatin1String("IPI"))
            leIpi(e, item);
        else if (nome == QLatin1String("PIS"))
            leContribuicao(e, item, nome, kPisP, kPisCst);
        else if (nome == QLatin1String("COFINS"))
            leContribuicao(e, item, nome, kCofinsP, kCofinsCst);
    }
}

void leCabecalho(const QDomDocument& doc, NotaRotulos& r)
{
    for (const QDomElement& inf : elementos(doc, QStringLiteral("infNFe"))) {
        const QDomNamedNodeMap atributos = inf.attributes();
        for (int i = 0; i < atributos.count(); ++i)
            if (nomeDe(atributos.item(i)) == QLatin1String("Id"))
                r.chave = atributos.item(i).nodeValue();
    }
    for (const QDomElement& ide : elementos(doc, QStringLiteral("ide")))
        for (int posicao = 4; posicao <= 7; ++posicao)
            if (const QDomNode c = filho(ide, posicao); !c.isNull() && nomeDe(c) == QLatin1String("nNF"))
                r.numero = textoDe(c);
    const auto poe = [](QString& rotulo, const QDomNode& n) {
        if (!n.isNull())
            rotulo = textoDe(n);
    };
    for (const QDomElement& emitente : elementos(doc, QStringLiteral("emit"))) {
        poe(r.cnpj, filho(emitente, 0));
        poe(r.razaoSocial, filho(emitente, 1));
    }
    for (const QDomElement& dest : elementos(doc, QStringLiteral("dest"))) {
        poe(r.destCnpj, filho(dest, 0));
        poe(r.destRazaoSocial, filho(dest, 1));
        poe(r.destEndereco, filho(filho(dest, 2), 0));
    }
}

QStringList leItem(const QDomElement& det, const NotaRotulos& r, int numero)
{
    QStringList cells = linhaNotaInicial();
    const QStringList rotulos = {r.razaoSocial, r.cnpj, r.destRazaoSocial, r.destCnpj, r.numero, r.chave};
    for (int i = 0; i < rotulos.size(); ++i)
        cells[kOrigem + i] = rotulos[i];
    Item item{cells, numero};
    for (QDomElement e = det.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (nomeDe(e) == QLatin1String("prod"))
            leProduto(e, item);
        else if (nomeDe(e) == QLatin1String("imposto"))
            leImpostos(e, item);
    }
    return cells;
}

// How a text that is no well-formed XML is named in the run log and the closing list.
QString naoBemFormado(const QString& erro, qint64 linha, qint64 coluna)
{
    return QStringLiteral("%1 (linha %2, coluna %3)").arg(erro).arg(linha).arg(coluna);
}

XmlLimits limitesDaNota()
{
    XmlLimits limites;
    limites.bytes = kMaiorNota;
    limites.elements = kMaisElementos;
    limites.attributes = kMaisElementos;
    limites.characters = kMaisCaracteres;
    return limites;
}

// Names the one bound the file passed, not every bound an invoice has.
QString grandeDemais(XmlBound passou)
{
    return QStringLiteral("o arquivo é grande demais para uma NF-e (tem %1) e não foi lido")
        .arg(xmlBoundPassed(passou, limitesDaNota()));
}

// The whole text passes the guard, read as the document parser reads it, with the invoice's budget
// and its count of items, before any document is built: the parser's time grows past linear with
// the nesting, an invoice has no document type (whose entities would multiply a small file), and a
// document holds every element of the file, and every comment and processing instruction too (the
// guard charges each as an element). The reason of a refusal, or nothing.
std::optional<QString> recusaDaGuarda(const QByteArray& xml)
{
    XmlBudget orcamento(limitesDaNota());
    GuardedXmlReader leitor(xml, XmlNamespaces::Off, orcamento);
    int itens = 0;
    while (leitor.next()) {
        const QXmlStreamReader& r = leitor.token();
        if (r.isStartElement() && semPrefixo(r.qualifiedName().toString()) == QLatin1String("det") && ++itens > kMaisItens)
            return QStringLiteral("o arquivo tem mais de %1 itens (det), mais do que uma NF-e pode ter, e não foi lido")
                .arg(kMaisItens);
    }
    const XmlGuard& guarda = leitor.verdict();
    switch (guarda.verdict) {
    case XmlGuard::Sound:
        return std::nullopt;
    case XmlGuard::TooDeep:
        return QStringLiteral("o arquivo tem elementos aninhados demais (mais de %1 níveis) e não foi lido").arg(kXmlDepthLimit);
    case XmlGuard::DocumentType:
        return QStringLiteral("o arquivo tem uma declaração de tipo de documento (DOCTYPE), que uma NF-e não tem, e não foi lido");
    case XmlGuard::TooLarge:
        return grandeDemais(guarda.bound);
    default:
        return naoBemFormado(guarda.error, guarda.line, guarda.column);
    }
}

// Why an invoice without a valid access key is not read: its record would be known by no key, and
// every such file would be taken for the first one recorded.
QString semChave(const QString& id)
{
    if (id.isEmpty())
        return QStringLiteral("a nota não tem chave de acesso (o atributo Id de infNFe) e não foi lida");
    return QStringLiteral("a chave de acesso \"%1\" (o atributo Id de infNFe) não é %2, e a nota não foi lida")
        .arg(id.left(60), formaDaChaveDeAcesso());
}

} // namespace

QString formaDaChaveDeAcesso()
{
    return QStringLiteral("NFe seguido dos 44 caracteres da chave: só dígitos, fora as letras maiúsculas que o CNPJ "
                          "do emitente pode ter");
}

bool chaveDeAcessoValida(const QString& id)
{
    // State and month, the issuer's CNPJ, then model, series, number, emission type, code and check digit.
    static const QRegularExpression chave(
        QRegularExpression::anchoredPattern(QStringLiteral("NFe[0-9]{6}") + padraoCnpj() + QStringLiteral("[0-9]{24}")));
    return chave.match(id).hasMatch();
}

bool NfeIgnoradas::ignora(const NotaRotulos& r) const
{
    if (!destinatario.isEmpty() && r.destCnpj.contains(destinatario))
        return true;
    for (const QString& raiz : raizesEmitente)
        if (!raiz.isEmpty() && r.cnpj.contains(raiz))
            return true;
    return false;
}

NfeIgnoradas NfeIgnoradas::dasConfiguracoes()
{
    // Typed CNPJs and roots, compared with the invoice's as the layout writes them (capital letters).
    NfeIgnoradas ignoradas;
    ignoradas.destinatario = cnpjDigitado(setting(QStringLiteral("NFE_SKIP_RECIPIENT_CNPJ")));
    for (int i = 1; i <= 3; ++i)
        ignoradas.raizesEmitente << cnpjDigitado(setting(QStringLiteral("NFE_SKIP_ISSUER_ROOT_%1").arg(i)));
    return ignoradas;
}

NfeLida lerNfe(const QByteArray& xml, NotaRotulos& rotulos, const NfeIgnoradas& ignoradas)
{
    NfeLida lida;
    if (const std::optional<QString> recusa = recusaDaGuarda(xml)) {
        lida.motivo = *recusa;
        return lida;
    }
    QDomDocument doc;
    QString erro;
    int linha = 0, coluna = 0;
    // Qt's parser reads no external entity: a reference to one is left empty.
    if (!doc.setContent(xml, false, &erro, &linha, &coluna)) {
        lida.motivo = naoBemFormado(erro, linha, coluna);
        return lida;
    }
    // The invoice itself, whatever encloses it; a file without one is some other document.
    if (elementos(doc, QStringLiteral("infNFe")).isEmpty()) {
        lida.resultado = NfeResultado::NaoENota;
        lida.motivo = QStringLiteral("não é uma NF-e");
        return lida;
    }
    NotaRotulos lidos = NotaRotulos::vazios();
    leCabecalho(doc, lidos);
    if (ignoradas.ignora(lidos)) {
        rotulos = lidos;
        lida.resultado = NfeResultado::Ignorada;
        return lida;
    }
    if (!chaveDeAcessoValida(lidos.chave)) {
        lida.motivo = semChave(lidos.chave);
        return lida;
    }
    try {
        int numero = 0;
        for (const QDomElement& det : elementos(doc, QStringLiteral("det")))
            lida.linhas << leItem(det, lidos, ++numero);
    } catch (const ValorInvalido& e) {
        lida.linhas.clear();
        lida.motivo = QString::fromStdString(e.what());
        return lida;
    }
    rotulos = lidos;
    lida.resultado = NfeResultado::Lida;
    return lida;
}

} // namespace faunora
