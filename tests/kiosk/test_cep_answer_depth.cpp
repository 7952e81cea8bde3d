// The postal-code service's answer nested past the XML depth limit: nothing of it is read, the look-up
// comes back at once, and the run log says why.
#include "kiosk/AddressLookups.h"
#include "platform/XmlDepth.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

QByteArray answer(const QByteArray& street)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlcep><cep>01001-000</cep><logradouro>" + street
        + "</logradouro><bairro>Se</bairro><localidade>SAO PAULO</localidade><uf>SP</uf><ibge>3550308</ibge></xmlcep>";
}

QByteArray nested(int depth) { return QByteArray("<a>").repeated(depth) + "Praca" + QByteArray("</a>").repeated(depth); }

TEST(CepAnswerDepth, AnAnswerNestedTooDeepGivesNothingAndIsLogged)
{
    HttpStub cep;
    QTemporaryDir dir;
    const QString log = dir.filePath("run.log");
    qputenv("FAUNORA_CEP_URL", cep.url(QString()).toLatin1());
    qputenv("FAUNORA_RUN_LOG", log.toUtf8());

    // xmlcep and logradouro stand two deep.
    cep.respond(200, answer(nested(kXmlDepthLimit - 2)), "application/xml");
    EXPECT_TRUE(consultaCep("01001000").completa()) << "at the limit the answer is read";

    cep.respond(200, answer(nested(30000)), "application/xml");
    QElapsedTimer clock;
    clock.start();
    const RespostaCep deep = consultaCep("01001000");
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(deep.valores.isEmpty());
    EXPECT_FALSE(deep.erro);
    EXPECT_TRUE(lerRespostaCep(answer(nested(kXmlDepthLimit - 1))).valores.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(fileContents(log)).contains(
        QString::fromUtf8("Consulta do CEP 01001000: a resposta do serviço de CEP tem elementos aninhados demais")));

    qunsetenv("FAUNORA_CEP_URL");
    qunsetenv("FAUNORA_RUN_LOG");
}

} // namespace
