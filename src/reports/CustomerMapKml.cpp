/*
 * Turns a query over the customers into a KML map file. The text is first checked to be a reading
 * statement, then run in a read-only transaction, and its columns are located before the file is
 * created, so a refused query leaves an existing map untouched. The styles are written first, then
 * one pin per row inside city folders, and the file counts as exported only after its commit
 * succeeds. Folders follow the changes of city from row to row, so the query has to sort by city.
 * Most failures come back as a text in the result; an unreachable server is thrown on to the
 * caller.
 */
#include "reports/CustomerMapKml.h"

#include "core/ProcessContext.h"
#include "platform/DbError.h"
#include "platform/FileWrite.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <optional>

namespace faunora {

namespace {

// The fourteen pin styles of every file, in order; only the six of the options are referred to.
struct EstiloDoPino {
    // Becomes the id of the style map, and with "Normal" or "Highlight" before it the ids of its
    // two styles. A rename here must reach referenciaDoEstilo too.
    const char* id;
    const char* icone;
};
const EstiloDoPino kEstilos[] = {
    {"IconeRosa", "rosa.png"},           {"IconeVermelho", "vermelho.png"},     {"IconeVerde", "verde.png"},
    {"IconeAzul", "azul.png"},           {"IconeBranco", "branco.png"},         {"IconeAmarelo", "amarelo.png"},
    {"IconeCyan", "cyan.png"},           {"IconeVermelho01", "vermelho01.png"}, {"IconeVermelho02", "vermelho02.png"},
    {"IconeVermelho03", "vermelho03.png"}, {"IconeVermelho04", "vermelho04.png"}, {"IconeVermelho05", "vermelho05.png"},
    {"IconeVermelho06", "vermelho06.png"}, {"IconeVermelho07", "vermelho07.png"},
};

// Same order as Campo, whose values index the column positions looked up from these names.
const char* const kCampos[] = {"nome", "cidade", "bairro", "latitude", "longitude"};
enum Campo { kNome, kCidade, kBairro, kLatitude, kLongitude };

// The viewer replaces $[description] with the pin's own description, so the balloon shows that
// text alone.
const QString kBalao = QStringLiteral("<BalloonStyle><text><![CDATA[$[description]]]></text></BalloonStyle>");

// A text as XML can hold it: characters the format forbids (control characters, lone surrogates)
// are left out.
QString textoXml(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A character beyond U+FFFF takes two units: both are copied here and the index steps past
        // the second. A half without its partner falls to the next test, which drops it.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            limpo += c;
            limpo += texto[++i];
        } else if ((c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && !c.isSurrogate()
                   && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            limpo += c;
        }
    }
    return limpo;
}

// The content of a CDATA section: a "]]>" inside a value would end the section, so it is split.
QString cdata(const QString& texto)
{
    // "a]]>b" becomes "a]]]]><![CDATA[>b": one section ends after "a]]", the next starts with ">",
    // and a reader joins them back into "a]]>b". The cleaning has to run first, since dropping a
    // forbidden character between "]]" and ">" could itself form the closing mark.
    return textoXml(texto).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
}

QString textoDoCampo(const QVariant& valor) { return valor.isNull() ? QString() : valor.toString(); }

QString enderecoDoIcone(const char* icone)
{
    // The pins are links, not embedded pictures, so the computer that opens the map must be able
    // to reach this host. MAP_ICON_HOST comes first, then WEB_HOST, then the built-in name.
    const QString host = setting(QStringLiteral("MAP_ICON_HOST"),
                                 setting(QStringLiteral("WEB_HOST"), QStringLiteral("web.faunora.local")));
    return QStringLiteral("http://") + host + QStringLiteral("/pinos/") + QLatin1String(icone);
}

QString linhaDoCabecalho(const QString& arquivo)
{
    // The Document element opened here stays open; escrevePinos writes its end after the last
    // folder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <kml xmlns=\"http://www.opengis.net/kml/2.2\""
                          "      xmlns:gx=\"http://www.google.com/kml/ext/2.2\"> <Document><name>Nuvexa - "
                          "Gerenciamento de Visita</name><Snippet maxLines='1'><![CDATA[")
        + cdata(QDir::toNativeSeparators(arquivo))
        + QStringLiteral("]]></Snippet><open>1</open><Style><IconStyle><Icon></Icon></IconStyle>") + kBalao
        + QStringLiteral("</Style><description><![CDATA[Mapa de clientes<br/>Um pino por cliente<br/>"
                         "Uma pasta por cidade]]></description>");
}

// A style map and its normal and highlight styles: three lines.
QStringList linhasDoEstilo(const EstiloDoPino& estilo)
{
    const QString id = QLatin1String(estilo.id);
    const QString icone = enderecoDoIcone(estilo.icone);
    // KML colours run alpha, blue, green, red: "00FF00FF" is fully transparent, while "70FF00FF"
    // is a translucent magenta.
    const auto estiloDe = [&](const QString& tipo, const char* escala, const char* escalaRotulo, int largura,
                              const char* cor) {
        // The first arg call fills %1 to %5 together; each later one fills the lowest marker left,
        // so the width must come before the colour to land in %6 and %7.
        return QStringLiteral("<Style id=\"%1%2\"><IconStyle><scale>%3</scale><Icon><href>%4</href></Icon></IconStyle>"
                              "<LabelStyle><color>FFFFFFFF</color><scale>%5</scale></LabelStyle><LineStyle><color>"
                              "FFFF00FF</color><width>%6</width></LineStyle><PolyStyle><fill>0</fill><outline>1"
                              "</outline><color>%7</color></PolyStyle>")
                   .arg(tipo, id, QLatin1String(escala), icone, QLatin1String(escalaRotulo))
                   .arg(largura)
                   .arg(QLatin1String(cor))
            + kBalao + QStringLiteral("</Style>");
    };
    // A pin refers to the map, and the viewer changes from the normal to the highlight style while
    // the pin is pointed at.
    return {QStringLiteral("<StyleMap id=\"%1\"><Pair><key>normal</key><styleUrl>#Normal%1</styleUrl></Pair><Pair>"
                           "<key>highlight</key><styleUrl>#Highlight%1</styleUrl></Pair></StyleMap>")
                .arg(id),
            estiloDe(QStringLiteral("Normal"), "1", "0.1", 2, "00FF00FF"),
            estiloDe(QStringLiteral("Highlight"), "1.1", "1.1", 3, "70FF00FF")};
}

QString linhaDaPasta(const QVariant& cidade)
{
    // The folder is left open for its pins; the next change of city or the end of the rows closes
    // it.
    return QStringLiteral("<Folder><name><![CDATA[") + cdata(textoDoCampo(cidade).toUpper())
        + QStringLiteral("]]></name><visibility>1</visibility><open>0</open>");
}

// The file, written block by block: the lines of a block, then one empty line, each with CR LF.
class ArquivoKml {
public:
    explicit ArquivoKml(const QString& caminho) : m_arquivo(caminho) {}
    bool abre() { return m_arquivo.create(&m_causa); }
    // Two lines "a" and "b" are written as "a", CR LF, "b", CR LF, CR LF, in UTF-8 as the XML
    // header declares.
    void bloco(const QStringList& linhas)
    {
        QByteArray bytes;
        for (const QString& linha : linhas)
            bytes += linha.toUtf8() + "\r\n";
        m_arquivo.write(bytes + "\r\n");
    }
    // Comes last, after abre and the blocks; causa is meant to be read once abre or this has
    // returned false.
    bool conclui() { return m_arquivo.commit(&m_causa); }
    const QString& causa() const { return m_causa; }

private:
    FileBeingWritten m_arquivo;
    QString m_causa;
};

ExportacaoDoMapa falha(const QString& erro) { return ExportacaoDoMapa{false, 0, erro}; }

// The typed text as one statement that reads: a SELECT (or a WITH before it), without the semicolons
// it may end with. Anything else (a change, a block of statements, a comment first) gives nothing, and
// so does a SELECT that would write a file on the database server.
std::optional<QString> consultaDeLeitura(const QString& consulta)
{
    QString texto = consulta.trimmed();
    // "SELECT 1 ; ;" loses one semicolon and the blanks before it on each turn, ending as "SELECT
    // 1".
    while (texto.endsWith(u';'))
        texto = texto.chopped(1).trimmed();
    // The word boundary refuses a text starting with "SELECTED"; the second form admits a SELECT
    // in parentheses.
    static const QRegularExpression leitura(QStringLiteral("^(SELECT|WITH)\\b|^\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    // Searched through the whole text, quoted values included, so a query that merely compares a
    // column with "into outfile" is refused as well.
    static const QRegularExpression arquivoNoServidor(QStringLiteral("\\bINTO\\s+(OUTFILE|DUMPFILE)\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
    if (!leitura.match(texto).hasMatch() || arquivoNoServidor.match(texto).hasMatch())
        return std::nullopt;
    return texto;
}

// Writes the pins of `linhas`, folder by folder; returns how many.
int escrevePinos(QSqlQuery& linhas, const int (&campo)[5], const QString& referenciaEstilo, ArquivoKml& kml)
{
    int registros = 0;
    bool pastaAberta = false;
    // For the cities NULL, "Avaré", "AVARÉ", "Bauru", the first row opens a folder with an empty
    // name and leaves this unset, "Avaré" differs from unset and opens the second, "AVARÉ" stays
    // in it, and "Bauru" opens the third. A NULL city after that stays in the folder already open.
    // Unsorted rows would give one city several folders.
    std::optional<QString> cidadeAtual; // none while the folder is the one of a NULL city
    while (linhas.next()) {
        const QVariant cidade = linhas.value(campo[kCidade]);
        const QString cidadeMaiuscula = textoDoCampo(cidade).toUpper();
        if (!pastaAberta) {
            kml.bloco({linhaDaPasta(cidade)});
            pastaAberta = true;
            if (!cidade.isNull())
                cidadeAtual = cidadeMaiuscula;
        } else if (!cidade.isNull() && cidadeAtual != cidadeMaiuscula) {
            kml.bloco({QStringLiteral("</Folder>"), linhaDaPasta(cidade)});
            cidadeAtual = cidadeMaiuscula;
        }
        // KML wants the longitude first, and the column `latitude` is the one that holds it:
        // "-49.1" there and "-22.3" in `longitude` give "-49.1,-22.3". Exchanging the two would
        // misplace the pins. Coordinates stand outside CDATA, so they are escaped instead.
        kml.bloco({QStringLiteral("<Placemark><name><![CDATA[ ]]></name><Snippet maxLines='0'></Snippet><styleUrl>")
                   + referenciaEstilo + QStringLiteral("</styleUrl><Point><coordinates>")
                   + textoXml(textoDoCampo(linhas.value(campo[kLatitude]))).toHtmlEscaped() + u','
                   + textoXml(textoDoCampo(linhas.value(campo[kLongitude]))).toHtmlEscaped()
                   + QStringLiteral("</coordinates></Point><description><![CDATA[")
                   + cdata(textoDoCampo(linhas.value(campo[kNome])) + QStringLiteral(", ") + cidadeMaiuscula
                           + QStringLiteral(", ") + textoDoCampo(linhas.value(campo[kBairro])))
                   + QStringLiteral("]]></description></Placemark>")});
        ++registros;
    }
    // Without rows no folder was opened, so only the document is closed: the file is then a valid
    // map with styles and no pins, and the count is 0.
    kml.bloco(pastaAberta ? QStringList{QStringLiteral("</Folder>"), QStringLiteral("</Document></kml>")}
                          : QStringList{QStringLiteral("</Document></kml>")});
    return registros;
}

} // namespace

QString referenciaDoEstilo(CorDoPino cor)
{
    // Each answer must be "#" plus an id of kEstilos. Yellow leaves the switch for the return
    // below it, which also serves a value outside the enum.
    switch (cor) {
    case CorDoPino::Azul: return QStringLiteral("#IconeAzul");
    case CorDoPino::Vermelho: return QStringLiteral("#IconeVermelho");
    case CorDoPino::Rosa: return QStringLiteral("#IconeRosa");
    case CorDoPino::Verde: return QStringLiteral("#IconeVerde");
    case CorDoPino::Cyan: return QStringLiteral("#IconeCyan");
    case CorDoPino::Amarelo: break;
    }
    return QStringLiteral("#IconeAmarelo");
}

QString consultaPadraoDoMapa()
{
    // "-" marks a customer the geocoding did not find and an empty text one not yet looked up; a
    // NULL longitude fails these comparisons too. The sort by city is what gives each city a
    // single folder.
    return QStringLiteral("SELECT nome,cidade,bairro,cep, latitude, longitude FROM clientes WHERE longitude <> '-' "
                          "and longitude <> '0' and longitude <> '' ORDER by Cidade\n");
}

ExportacaoDoMapa exportaMapaKml(const QString& consulta, const QString& referenciaEstilo, const QString& arquivo)
{
    const std::optional<QString> leitura = consultaDeLeitura(consulta);
    if (!leitura)
        return falha(QStringLiteral("A consulta do mapa deve ser um único SELECT: ela só lê os clientes, "
                                    "nunca os altera."));
    try {
        CentralDb db = dbClientes();
        // The text check judges mainly how the statement starts, so "WITH x AS (...) DELETE ..."
        // gets past it; in this mode the server refuses the change. It must come before the
        // transaction opens to apply to it.
        db.execute(QStringLiteral("SET TRANSACTION READ ONLY")); // the next transaction only
        const Transaction somenteLeitura(db); // never committed: rolled back when the export ends
        QSqlQuery linhas = db.query(*leitura);
        int campo[5];
        for (int i = 0; i < 5; ++i) {
            // The lookup ignores case and sees aliases, so "nm AS Nome" serves as nome. It needs
            // no rows, so a missing column is reported even for an empty result.
            campo[i] = linhas.record().indexOf(QLatin1String(kCampos[i]));
            if (campo[i] < 0)
                return falha(QStringLiteral("A consulta do mapa não traz o campo %1: o mapa precisa de nome, cidade, "
                                            "bairro, latitude e longitude.")
                                 .arg(QLatin1String(kCampos[i])));
        }
        ArquivoKml kml(arquivo);
        if (!kml.abre())
            return falha(QStringLiteral("O arquivo %1 não pôde ser gravado: %2.").arg(arquivo, kml.causa()));
        // One line of heading and three for each of the fourteen styles: a single block of 43
        // lines.
        QStringList cabecalho{linhaDoCabecalho(arquivo)};
        for (const EstiloDoPino& estilo : kEstilos)
            cabecalho << linhasDoEstilo(estilo);
        kml.bloco(cabecalho);
        const int registros = escrevePinos(linhas, campo, referenciaEstilo, kml);
        if (!kml.conclui())
            return falha(QStringLiteral("O arquivo %1 não pôde ser gravado: %2.").arg(arquivo, kml.causa()));
        return ExportacaoDoMapa{true, registros, QString()};
    } catch (const DbError& e) {
        // An outage is not the query's fault, so it goes on to the caller as the same exception
        // instead of being reported as a refused query.
        if (e.serverUnreachable())
            throw;
        // The server's own words are for a technician: staff read the cause.
        writeRunLog(QStringLiteral("Mapa de clientes: consulta recusada pelo banco de dados: %1")
                        .arg(failureTextForStaff(std::current_exception())));
        return falha(QStringLiteral("A consulta do mapa não pôde ser executada: o banco de dados a recusou. Confira o "
                                    "texto da consulta; o motivo técnico está no registro da execução."));
    }
}

} // namespace faunora
