#include "clinic/ClinicCashier.h"

#include "platform/LocalDb.h"

#include <QSqlQuery>
#include <cmath>

namespace faunora {

namespace {

const QString kLivro = QStringLiteral("HISTORICO_CLINICO");
constexpr int kDiasAReceber = 10;

} // namespace

QList<LinhaAReceber> contasAReceber(const QDate& hoje)
{
    LocalDb db(kLivro);
    QSqlQuery q = db.query(QStringLiteral("SELECT IFNULL(CLIENTE_NOME, ''), IFNULL(CLIENTE_CPF, ''), CLIENTE_TELEFONE, "
                                          "VAC_USUARIO, SUM(VAC_TOTAL) FROM VACINAS WHERE VAC_PAGO = 0 AND VAC_DATA >= ? "
                                          "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"),
                           {hoje.addDays(-kDiasAReceber).toString(Qt::ISODate)});
    QList<LinhaAReceber> linhas;
    while (q.next())
        linhas << LinhaAReceber{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toDouble()};
    return linhas;
}

QList<CobrancaAReceber> cobrancasDoCliente(const QString& nome, const QString& cpf)
{
    LocalDb db(kLivro);
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, VAC_DATA, VAC_DESCRICAO, VAC_QTD, VAC_TOTAL, VAC_FATURADO_USUARIO "
                                          "FROM VACINAS WHERE IFNULL(CLIENTE_NOME, '') = ? AND IFNULL(CLIENTE_CPF, '') = ? "
                                          "AND VAC_PAGO = 0 ORDER BY VAC_DATA, VAC_HORA, CODIGO"),
                           {nome, cpf});
    QList<CobrancaAReceber> cobrancas;
    while (q.next())
        cobrancas << CobrancaAReceber{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toString(),
                                      q.value(5).isNull()};
    return cobrancas;
}

QString notaDoRecebimento(const QList<CobrancaAReceber>& cobrancas)
{
    QString nota;
    for (const CobrancaAReceber& c : cobrancas)
        nota += QString::number(c.codigo) + QStringLiteral(", ");
    return nota;
}

double valorDoRecebimento(const QList<CobrancaAReceber>& cobrancas)
{
    double soma = 0;
    for (const CobrancaAReceber& c : cobrancas)
        soma += c.total;
    return std::round(soma * 100) / 100;
}

QString tipoDoRecebimento(const QList<CobrancaAReceber>& cobrancas)
{
    const bool pacote = !cobrancas.isEmpty() && cobrancas.first().descricao.contains(QStringLiteral("PACOTE"));
    return pacote ? QStringLiteral("TOSA PACOTE") : QStringLiteral("VET");
}

bool ehFaturaDePacote(const CobrancaAReceber& c) { return c.descricao.contains(QStringLiteral("PACOTE")) && !c.chaveNula; }

namespace {

QVariantList codigosDe(const QList<CobrancaAReceber>& cobrancas)
{
    QVariantList codigos;
    for (const CobrancaAReceber& c : cobrancas)
        codigos << c.codigo;
    return codigos;
}

QString naLista(const QList<CobrancaAReceber>& cobrancas)
{
    return QStringLiteral(" WHERE CODIGO IN (%1)").arg(placeholders(cobrancas.size()));
}

} // namespace

std::optional<QStringList> recebeCobrancas(const QList<CobrancaAReceber>& cobrancas)
{
    LocalDb db(kLivro);
    Transaction t(db);
    const int marcadas = db.execute(QStringLiteral("UPDATE VACINAS SET VAC_PAGO = 1") + naLista(cobrancas)
                                        + QStringLiteral(" AND VAC_PAGO = 0"),
                                    codigosDe(cobrancas));
    if (marcadas != cobrancas.size())
        return std::nullopt;
    t.commit();
    QStringList chaves;
    for (const CobrancaAReceber& c : cobrancas) {
        if (ehFaturaDePacote(c))
            chaves << c.chave;
    }
    return chaves;
}

void registraLojaDoRecebimento(const QList<CobrancaAReceber>& cobrancas, int loja)
{
    LocalDb(kLivro).execute(QStringLiteral("UPDATE VACINAS SET VAC_LOJA = ?") + naLista(cobrancas),
                            QVariantList{QString::number(loja)} + codigosDe(cobrancas));
}

void devolveCobrancas(const QList<CobrancaAReceber>& cobrancas)
{
    LocalDb(kLivro).execute(QStringLiteral("UPDATE VACINAS SET VAC_PAGO = 0") + naLista(cobrancas), codigosDe(cobrancas));
}

} // namespace faunora
