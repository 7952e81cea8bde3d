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

// The text of the first element of each name sought (with the text of the elements inside it, as a
// reader's whole-element text), read through the guard with the answer's budget: nothing when the
// guard refuses any of it (a document type, a fault anywhere, nested or grown past any answer of the
// service), so no value is kept from an answer it did not pass whole.
std::optional<QHash<QString, QString>> primeirosElementos(const QByteArray& xml, XmlGuard* veredito)
{
    XmlBudget orcamento(limitesDaRespostaCep());
    GuardedXmlReader leitor(xml, XmlNamespaces::On, orcamento);
    QHash<QString, QString> textos;
    QString* lendo = nullptr; // the text of the element sought being read
    int dentro = 0;           // elements open inside it
    while (leitor.next()) {
        const QXmlStreamReader& r = leitor.token();
        if (lendo) {
            if (r.isCharacters())
                *lendo += r.text();
            else if (r.isStartElement())
                ++dentro;
            else if (r.isEndElement() && dentro-- == 0)
                lendo = nullptr;
        } else if (r.isStartElement()) {
            const QString nome = r.name().toString();
            if (procurado(nome) && !textos.contains(nome)) {
                lendo = &textos[nome]; // no other name is added while it is read
                dentro = 0;
            }
        }
    }
    if (veredito)
        *veredito = leitor.verdict();
    if (!leitor.verdict().sound())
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

// The answer as lerRespostaCep reads it, and what the guard said of it.
RespostaCep leResposta(const QByteArray& xml, XmlGuard* veredito)
{
    RespostaCep resposta;
    const std::optional<QHash<QString, QString>> textos = primeirosElementos(xml, veredito);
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

} // namespace

XmlLimits limitesDaRespostaCep() { return {.elements = 10000, .attributes = 10000, .characters = 100000}; }

RespostaCep lerRespostaCep(const QByteArray& xml) { return leResposta(xml, nullptr); }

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
    XmlGuard veredito;
    const RespostaCep resposta = leResposta(response.body, &veredito);
    if (veredito.verdict == XmlGuard::TooDeep)
        writeRunLog(QStringLiteral("Consulta do CEP %1: a resposta do serviço de CEP tem elementos aninhados demais"
                                   " (mais de %2 níveis) e não foi lida")
                        .arg(cep)
                        .arg(kXmlDepthLimit));
    else if (veredito.verdict == XmlGuard::TooLarge)
        writeRunLog(QStringLiteral("Consulta do CEP %1: a resposta do serviço de CEP tem %2 e não foi lida")
                        .arg(cep, xmlBoundPassed(veredito.bound, limitesDaRespostaCep())));
    return resposta;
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
