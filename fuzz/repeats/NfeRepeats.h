#pragma once
// Hostile NF-e files: a sound little invoice one of whose elements, every one the invoice reader
// reads, is repeated until the file reaches a given size, or holds a long text; and the invoice with
// a comment or a processing instruction, which the document keeps as nodes, repeated as often. The
// tests of the reader's bounds read each one and hold the reader to its budget, its time and its
// memory.
#include <QByteArray>
#include <QList>
#include <QString>

namespace faunora::repeats {

namespace nfe_detail {

struct Element {
    QByteArray name, attributes, text;
    QList<Element> children;
};

inline Element leaf(const char* name, const char* text) { return {name, {}, text, {}}; }
inline Element group(const char* name, QList<Element> children, const char* attributes = "")
{
    return {name, attributes, {}, std::move(children)};
}

// A sound invoice of one item, with every element the reader reads.
inline Element invoice()
{
    const Element prod = group("prod", {leaf("cProd", "F-1"), leaf("cEAN", "7892000000017"), leaf("xProd", "RACAO 15KG"),
                                        leaf("NCM", "23091000"), leaf("CEST", "1234567"), leaf("CFOP", "5102"),
                                        leaf("uCom", "CX"), leaf("qCom", "4.0000"), leaf("vUnCom", "10.00"),
                                        leaf("vProd", "40.00"), leaf("vFrete", "4.00"), leaf("vDesc", "2.00"),
                                        leaf("indTot", "1")});
    const Element icms = group("ICMS", {group("ICMS00", {leaf("orig", "0"), leaf("CST", "00"), leaf("pMVAST", "40.00"),
                                                         leaf("vICMSST", "3.00"), leaf("pCredSN", "1.25"),
                                                         leaf("vCredICMSSN", "0.50")})});
    const Element ipi = group("IPI", {leaf("cEnq", "999"), group("IPITrib", {leaf("CST", "50"), leaf("vBC", "40.00"),
                                                                             leaf("pIPI", "5.00")})});
    const Element pis = group("PIS", {group("PISAliq", {leaf("CST", "01"), leaf("pPIS", "1.65")})});
    const Element cofins = group("COFINS", {group("COFINSAliq", {leaf("CST", "01"), leaf("pCOFINS", "7.60")})});
    const Element det = group("det", {prod, group("imposto", {icms, ipi, pis, cofins})}, " nItem=\"1\"");
    const Element ide = group("ide", {leaf("cUF", "35"), leaf("cNF", "00001234"), leaf("natOp", "VENDA"), leaf("mod", "55"),
                                      leaf("serie", "1"), leaf("nNF", "1234"), leaf("dhEmi", "2026-03-14T10:00:00-03:00")});
    const Element emitente = group("emit", {leaf("CNPJ", "12345678000190"), leaf("xNome", "DISTRIBUIDORA TESTE"), leaf("IE", "1")});
    const Element dest = group("dest", {leaf("CNPJ", "11222333000101"), leaf("xNome", "FAUNORA PET"),
                                        group("enderDest", {leaf("xLgr", "RUA DAS FLORES"), leaf("nro", "120")})});
    const Element inf = group("infNFe", {ide, emitente, dest, det},
                              " versao=\"4.00\" Id=\"NFe35260312345678000190550010000012341000012345\"");
    return group("nfeProc", {group("NFe", {inf}), group("protNFe", {}, " versao=\"4.00\"")},
                 " versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
}

inline QByteArray written(const Element& e, const QByteArray& text = {})
{
    QByteArray xml = "<" + e.name + e.attributes + ">" + (text.isNull() ? e.text : text);
    for (const Element& c : e.children)
        xml += written(c);
    return xml + "</" + e.name + ">";
}

// The element written with a mark ('\x01') in place of the one at `path`, which `one` gets, written
// with `text` in place of its own when not null.
inline QByteArray marked(const Element& e, const QByteArray& path, const QByteArray& text, QByteArray* one)
{
    if (path == e.name) {
        *one = written(e, text);
        return "\x01";
    }
    const bool onPath = path.startsWith(e.name + "/");
    QByteArray xml = "<" + e.name + e.attributes + ">" + e.text;
    for (const Element& c : e.children)
        xml += onPath ? marked(c, path.mid(e.name.size() + 1), text, one) : written(c);
    return xml + "</" + e.name + ">";
}

inline void paths(const Element& e, const QByteArray& above, QList<QByteArray>* all)
{
    const QByteArray path = above.isEmpty() ? e.name : above + "/" + e.name;
    all->append(path);
    for (const Element& c : e.children)
        paths(c, path, all);
}

} // namespace nfe_detail

// The invoice with the element at `path` ("nfeProc/NFe/infNFe/det") written `times` times, each
// time with `text` as its text when not null.
inline QByteArray nfeWith(const QByteArray& path, qint64 times, const QByteArray& text = {})
{
    QByteArray one;
    const QByteArray frame = nfe_detail::marked(nfe_detail::invoice(), path, text, &one);
    const qsizetype at = frame.indexOf('\x01');
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    QByteArray xml;
    xml.reserve(declaration.size() + frame.size() + one.size() * qsizetype(times));
    xml.append(declaration).append(QByteArrayView(frame).first(at));
    for (qint64 i = 0; i < times; ++i)
        xml.append(one);
    return xml.append(QByteArrayView(frame).sliced(at + 1));
}

// One hostile invoice, made when asked for (each may be as large as the invoice check takes).
struct NfeRepeat {
    QString what; // the element and how it repeats, for messages
    QByteArray path;
    qint64 times = 1;
    QByteArray text;
    QByteArray node = {}; // when given, written `times` times as the text of the element at `path`

    QByteArray xml() const { return node.isEmpty() ? nfeWith(path, times, text) : nfeWith(path, 1, node.repeated(times)); }
};

// For every element of the invoice: the file with it repeated until the file holds about `bytes`,
// and the file with it holding a text of `textLength` characters once.
inline QList<NfeRepeat> nfeRepeats(qint64 bytes, qint64 textLength)
{
    QList<QByteArray> all;
    nfe_detail::paths(nfe_detail::invoice(), {}, &all);
    const qsizetype whole = nfe_detail::written(nfe_detail::invoice()).size();
    QList<NfeRepeat> files;
    for (const QByteArray& path : all) {
        QByteArray one;
        nfe_detail::marked(nfe_detail::invoice(), path, {}, &one);
        const qint64 times = qMax<qint64>(1, (bytes - whole) / qMax<qsizetype>(1, one.size()) + 1);
        files.append({QString::fromLatin1(path) + QStringLiteral(" repetido"), path, times, {}});
        files.append({QString::fromLatin1(path) + QStringLiteral(" com um texto longo"), path, 1,
                      QByteArray(qsizetype(textLength), '9')});
    }
    for (const QByteArray& node : {QByteArray("<!---->"), QByteArray("<?a?>")})
        files.append({QString::fromLatin1(node) + QStringLiteral(" repetido"), "nfeProc/NFe/infNFe",
                      (bytes - whole) / node.size() + 1, {}, node});
    return files;
}

} // namespace faunora::repeats
