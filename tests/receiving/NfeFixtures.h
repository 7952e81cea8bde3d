#pragma once
// NF-e files for the invoice check's tests, written the way suppliers' systems write them: only the
// elements a test gives are in the file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace faunora::test {

struct ItemNfe {
    QString cProd = QStringLiteral("F-1");
    QString cEAN = QStringLiteral("7892000000017");
    QString xProd = QStringLiteral("RACAO TESTE 15KG");
    QString ncm = QStringLiteral("23091000");
    QString cest;
    QString cfop = QStringLiteral("5102");
    QString uCom = QStringLiteral("CX");
    QString qCom = QStringLiteral("4.0000");
    QString vUnCom = QStringLiteral("10.0000000000");
    QString vProd = QStringLiteral("40.00");
    QString vFrete, vDesc;
    // ICMS: the group's name and what it holds ("CST" empty for a Simples Nacional group with CSOSN).
    QString icmsGrupo = QStringLiteral("ICMS00");
    QString cst = QStringLiteral("00");
    QString csosn, pMVAST, vICMSST, pCredSN, vCredICMSSN;
    // IPI: no IPI element when the group is empty; "cEnq" alone makes an IPI without a tax group.
    QString ipiGrupo, ipiCst, pIPI;
    QString pisGrupo = QStringLiteral("PISAliq");
    QString pisCst = QStringLiteral("01");
    QString pPIS = QStringLiteral("1.65");
    QString cofinsGrupo = QStringLiteral("COFINSAliq");
    QString cofinsCst = QStringLiteral("01");
    QString pCOFINS = QStringLiteral("7.60");
};

// The access key of the supplier's invoice numbered `numero`: "NFe" and 44 digits (its check digit
// is not the computed one, which the check does not look at).
inline QString chaveDe(const QString& numero)
{
    return "NFe3526031234567800019055001" + numero.rightJustified(9, u'0') + "1000012345";
}

struct Nfe {
    QString chave = chaveDe(QStringLiteral("1234"));
    QString nNF = QStringLiteral("1234");
    QString emitCnpj = QStringLiteral("12345678000190");
    QString emitNome = QStringLiteral("DISTRIBUIDORA TESTE LTDA");
    QString destCnpj = QStringLiteral("11222333000101");
    QString destNome = QStringLiteral("FAUNORA PET CENTRO");
    QString destRua = QStringLiteral("RUA DAS FLORES");
    QList<ItemNfe> itens = {ItemNfe{}};
    QString prefixo;  // "nfe:" writes every element with a namespace prefix
    QString doctype;  // put before the root element
};

namespace nfe_detail {
inline QString el(const QString& p, const QString& name, const QString& value)
{
    if (value.isNull())
        return QString();
    return QStringLiteral("<%1%2>%3</%1%2>").arg(p, name, value);
}
inline QString group(const QString& p, const QString& name, const QString& inner)
{
    return QStringLiteral("<%1%2>%3</%1%2>").arg(p, name, inner);
}
} // namespace nfe_detail

inline QString itemXml(const ItemNfe& i, const QString& p, int n)
{
    using namespace nfe_detail;
    const auto opt = [](const QString& v) { return v.isEmpty() ? QString() : v; };
    const QString prod = el(p, "cProd", i.cProd) + el(p, "cEAN", i.cEAN) + el(p, "xProd", i.xProd)
        + el(p, "NCM", i.ncm) + el(p, "CEST", opt(i.cest)) + el(p, "CFOP", i.cfop) + el(p, "uCom", i.uCom)
        + el(p, "qCom", i.qCom) + el(p, "vUnCom", i.vUnCom) + el(p, "vProd", i.vProd)
        + el(p, "vFrete", opt(i.vFrete)) + el(p, "vDesc", opt(i.vDesc)) + el(p, "indTot", "1");
    const QString icms = el(p, "orig", "0") + el(p, "CST", opt(i.cst)) + el(p, "CSOSN", opt(i.csosn))
        + el(p, "pMVAST", opt(i.pMVAST)) + el(p, "vICMSST", opt(i.vICMSST)) + el(p, "pCredSN", opt(i.pCredSN))
        + el(p, "vCredICMSSN", opt(i.vCredICMSSN));
    QString imposto = group(p, "ICMS", group(p, i.icmsGrupo, icms));
    if (!i.ipiGrupo.isEmpty()) {
        const QString inner = i.ipiGrupo == QLatin1String("cEnq")
            ? QString()
            : group(p, i.ipiGrupo, el(p, "CST", opt(i.ipiCst)) + el(p, "vBC", "40.00") + el(p, "pIPI", opt(i.pIPI)));
        imposto += group(p, "IPI", el(p, "cEnq", "999") + inner);
    }
    imposto += group(p, "PIS", group(p, i.pisGrupo, el(p, "CST", i.pisCst) + el(p, "pPIS", opt(i.pPIS))));
    imposto += group(p, "COFINS", group(p, i.cofinsGrupo, el(p, "CST", i.cofinsCst) + el(p, "pCOFINS", opt(i.pCOFINS))));
    return QStringLiteral("<%1det nItem=\"%2\">").arg(p).arg(n) + group(p, "prod", prod) + group(p, "imposto", imposto)
        + QStringLiteral("</%1det>").arg(p);
}

// A whole NF-e as a supplier's system sends it (the signed invoice inside its processing record).
inline QByteArray nfeXml(const Nfe& nota)
{
    using namespace nfe_detail;
    const QString& p = nota.prefixo;
    const QString ns = p.isEmpty() ? QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"")
                                   : QStringLiteral(" xmlns:%1=\"http://www.portalfiscal.inf.br/nfe\"").arg(p.chopped(1));
    const QString ide = el(p, "cUF", "35") + el(p, "cNF", "00001234") + el(p, "natOp", "VENDA") + el(p, "mod", "55")
        + el(p, "serie", "1") + el(p, "nNF", nota.nNF) + el(p, "dhEmi", "2026-03-14T10:00:00-03:00");
    const QString emitente = el(p, "CNPJ", nota.emitCnpj) + el(p, "xNome", nota.emitNome) + el(p, "IE", "123456789");
    const QString dest = el(p, "CNPJ", nota.destCnpj) + el(p, "xNome", nota.destNome)
        + group(p, "enderDest", el(p, "xLgr", nota.destRua) + el(p, "nro", "120"));
    QString dets;
    for (int i = 0; i < nota.itens.size(); ++i)
        dets += itemXml(nota.itens[i], p, i + 1);
    const QString inf = QStringLiteral("<%1infNFe versao=\"4.00\" Id=\"%2\">").arg(p, nota.chave) + group(p, "ide", ide)
        + group(p, "emit", emitente) + group(p, "dest", dest) + dets + QStringLiteral("</%1infNFe>").arg(p);
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + nota.doctype
        + QStringLiteral("<%1nfeProc versao=\"4.00\"%2><%1NFe>").arg(p, ns) + inf
        + QStringLiteral("</%1NFe><%1protNFe versao=\"4.00\"/></%1nfeProc>").arg(p);
    return xml.toUtf8();
}

// The invoice with `niveis` elements, one inside the other, in its first item's description (`xProd`
// itself stands six deep: nfeProc, NFe, infNFe, det, prod).
inline QByteArray notaAninhada(int niveis, Nfe nota = Nfe{}, const QString& elemento = QStringLiteral("x"))
{
    nota.itens[0].xProd = QStringLiteral("<%1>").arg(elemento).repeated(niveis) + QStringLiteral("RACAO")
                          + QStringLiteral("</%1>").arg(elemento).repeated(niveis);
    return nfeXml(nota);
}

// The invoice as a consumer's NFC-e is written: without the addressee (`dest`).
inline QByteArray semDestinatario(QByteArray xml)
{
    const qsizetype inicio = xml.indexOf("<dest>");
    const QByteArray fim("</dest>");
    return xml.remove(inicio, xml.indexOf(fim) + fim.size() - inicio);
}

// The invoice with the `Id` attribute of `infNFe` (the access key) replaced by `id`: by nothing, the
// invoice has no key.
inline QByteArray comId(QByteArray xml, const QByteArray& id = QByteArray())
{
    const qsizetype inicio = xml.indexOf(" Id=\"");
    return xml.replace(inicio, xml.indexOf('"', inicio + 5) + 1 - inicio, id);
}

// Writes the bytes as the file (its folder made when missing); its path.
inline QString gravaArquivo(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

} // namespace faunora::test
