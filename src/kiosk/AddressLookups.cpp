#include "kiosk/AddressLookups.h"

#include "core/ProcessContext.h"
#include "platform/Http.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/XmlDepth.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>

namespace faunora {

namespace {

constexpr std::array<const char*, 6> kElementos{"cep", "logradouro", "bairro", "localidade", "uf", "ibge"};
constexpr int kSemApostrofo[] = {1, 2, 3}; // street, district and city

bool procurado(const QString& nome)
{
    return nome == QLatin1String("erro")
           || std::any_of(kElementos.begin(), kElementos.end(), [&nome](const char* e) { return nome == QLatin1String(e); });
}

// The text of the first element of each name, or nothing for a document that is not plain XML (a
// document type, a fault anywhere) or nests deeper than any answer of the service.
std::optional<QHash<QString, QString>> primeirosElementos(const QByteArray& xml)
{
    if (!guardXml(xml, XmlNamespaces::On).sound())
        return std::nullopt;
    QHash<QString, QString> textos;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString nome = reader.name().toString();
        if (textos.contains(nome))
            continue;
        if (procurado(nome))
            textos.insert(nome, reader.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    if (reader.hasError())
        return std::nullopt;
    return textos;
}

QString baseDoServico()
{
    QString base = setting(QStringLiteral("CEP_URL"), QStringLiteral("http://cep.faunora.local")).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

bool oitoDigitos(const QString& cep)
{
    return cep.size() == 8 && std::all_of(cep.cbegin(), cep.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

RespostaCep lerRespostaCep(const QByteArray& xml)
{
    RespostaCep resposta;
    const std::optional<QHash<QString, QString>> textos = primeirosElementos(xml);
    if (!textos)
        return resposta;
    resposta.erro = textos->contains(QStringLiteral("erro"));
    if (resposta.erro)
        return resposta;
    for (const char* elemento : kElementos) {
        const auto texto = textos->constFind(QLatin1String(elemento));
        if (texto == textos->cend())
            break;
        resposta.valores << *texto;
    }
    for (int i : kSemApostrofo)
        if (i < resposta.valores.size())
            resposta.valores[i].remove(QLatin1Char('\''));
    return resposta;
}

RespostaCep consultaCep(const QString& cep)
{
    if (!oitoDigitos(cep))
        return {};
    HttpOptions options = serviceRequestOptions(QStringLiteral("CEP_TIMEOUT"), 5);
    options.maxBodyBytes = 256 * 1024;
    options.peer = QStringLiteral("serviço de CEP");
    const HttpResponse response = httpGet(baseDoServico() + QStringLiteral("/ws/") + cep + QStringLiteral("/xml/"), options);
    if (!response.ok) {
        writeRunLog(QStringLiteral("Consulta do CEP %1: %2").arg(cep, response.error));
        return {};
    }
    if (guardXml(response.body, XmlNamespaces::On).verdict == XmlGuard::TooDeep) {
        writeRunLog(QStringLiteral("Consulta do CEP %1: a resposta do serviço de CEP tem elementos aninhados demais"
                                   " (mais de %2 níveis) e não foi lida")
                        .arg(cep)
                        .arg(kXmlDepthLimit));
        return {};
    }
    return lerRespostaCep(response.body);
}

std::optional<QString> codigoIbgeDaCidade(const QString& cidade)
{
    const QStringList codigos =
        dbClientes().column(QStringLiteral("SELECT idIBGE FROM cidades_ibge WHERE cidade = ? LIMIT 1"), {cidade});
    if (codigos.isEmpty())
        return std::nullopt;
    return codigos.first();
}

} // namespace faunora
