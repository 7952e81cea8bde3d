/*
 * Picks the next customer without coordinates, turns its address into one or two geocoding
 * requests and stores the resulting pair of texts. The search is strictly below the given id, so a
 * caller walks down the table by passing the last id back in. The answer boxes belong to the
 * caller and carry over from one request to the next.
 */
#include "reports/CustomerGeocoding.h"

#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

namespace {

QString textoDaColuna(const QVariant& valor) { return valor.isNull() ? QString() : valor.toString(); }

// One request read over the boxes; a request that fails ends the step with its reason (never with
// the request address, which carries the key).
void pergunta(const QString& endereco, GeocodeEntries& respostas)
{
    // The boxes go in with the request and are assigned only after a good answer.
    const GeocodeResult resposta = Geocodifica(endereco, respostas);
    if (!resposta.ok)
        throw std::runtime_error(resposta.error.toStdString());
    respostas = resposta.entries;
}

} // namespace

std::optional<ClienteDoMapa> proximoClienteSemCoordenadas(qint64 abaixoDe, const QString& filtroCidade)
{
    CentralDb db = dbClientes();
    // A customer stored with "-" has non-empty columns, so the search passes over it from then on.
    QSqlQuery linha = db.query(QStringLiteral("SELECT idcliente, endereco, numero_end, cidade, uf, cep FROM clientes"
                                              " WHERE (latitude = '' OR longitude = '') AND idcliente < ?"
                                              " AND cidade LIKE ? ORDER BY idcliente DESC LIMIT 1"),
                               {abaixoDe, filtroCidade + u'%'});
    if (!linha.next())
        return std::nullopt;
    // "Rua A" and "10" become "Rua A,10"; without a number the comma stays, as "Rua A,".
    return ClienteDoMapa{textoDaColuna(linha.value(0)), textoDaColuna(linha.value(1)) + u',' + textoDaColuna(linha.value(2)),
                         textoDaColuna(linha.value(3)), textoDaColuna(linha.value(4)), textoDaColuna(linha.value(5))};
}

QString cepDaBusca(const QString& cep) { return Format(cep, QStringLiteral("00000-000")); }

CoordenadasDoCliente geocodificaCliente(const ClienteDoMapa& cliente, GeocodeEntries& respostas)
{
    pergunta(RemoveAcentos(cliente.endereco) + QStringLiteral(", ") + RemoveAcentos(cliente.cidade) + QStringLiteral(", Brasil"),
             respostas);
    const bool semEndereco = respostas[kGeoStatus].toUpper() == QLatin1String("FALSE")
        || respostas[kGeoFormatted].toUpper() == QLatin1String("POLITICAL");
    if (!cliente.cep.isEmpty() && semEndereco) {
        pergunta(cepDaBusca(cliente.cep) + QStringLiteral(", ") + RemoveAcentos(cliente.uf) + QStringLiteral(", Brasil"),
                 respostas);
        // Upper case without accents on both sides lets "São Paulo" match "SAO PAULO". The prefix
        // goes only into the boxes, not to the stored texts.
        if (RemoveAcentos(respostas[kGeoCity].toUpper()) == RemoveAcentos(cliente.cidade.toUpper()))
            respostas[kGeoFormatted] = QStringLiteral("CEP - ") + respostas[kGeoFormatted];
    }
    // The answer's city decides nothing here: coordinates found for another town are stored too.
    if (respostas[kGeoLatitude].isEmpty() && respostas[kGeoLongitude].isEmpty())
        return {QStringLiteral("-"), QStringLiteral("-")};
    return {respostas[kGeoLatitude], respostas[kGeoLongitude]};
}

void gravaCoordenadas(qint64 id, const CoordenadasDoCliente& coordenadas)
{
    CentralDb db = dbClientes();
    // Assigning the column to itself keeps a self-updating timestamp from moving to the current
    // time.
    db.execute(QStringLiteral("UPDATE clientes SET longitude = ?, latitude = ?, datamodificacao = datamodificacao"
                              " WHERE idcliente = ?"),
               {coordenadas.longitude, coordenadas.latitude, id});
}

} // namespace faunora
