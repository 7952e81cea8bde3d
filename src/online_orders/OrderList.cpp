/*
 * Lists and counts a store's open orders, records the store's answer, and works out the row
 * shading and the refresh marks. The list and the count share one condition, kAbertos, and bind
 * the pattern from filtroLoja to it. An answer changes the very columns that condition reads, so
 * "ENVIADO" takes an order out of both and "RECUSAR" moves it to store 17.
 */
#include "online_orders/OrderList.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace faunora {

namespace {

// Holds one placeholder, for the store pattern. A number without a wildcard matches the whole
// text, so store 1 does not pick up store 17; "%" matches any store that is not null.
const QString kAbertos = QStringLiteral("e.passo = 'Pagamento Aprovado' AND e.passoPET IN ('NOVO', 'ACEITO')"
                                        " AND e.CodigoLojaResponsavel LIKE ?");

QString textoDaCelula(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.typeId() == QMetaType::Double)
        return CStr(valor.toDouble());
    return valor.toString();
}

} // namespace

QString filtroLoja(int loja) { return loja == 99 ? QStringLiteral("%") : QString::number(loja); }

QList<QStringList> pedidosDaLoja(const QString& filtro)
{
    CentralDb db = dbClientes();
    // One row per receipt line: an order with three lines gives three rows here but counts once in
    // contaPedidos. The sort by code keeps an order's lines adjacent, as linhasCinzas needs.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT e.codigo, i.CodigoProduto, i.Quantidade, p.DESCR,"
                       " IF(e.retiradaLoja <> '', 'SIM', 'NÃO'), e.cidade,"
                       " CONCAT(COALESCE(e.endereco, ''), ', ', COALESCE(e.numeroEndereco, '')), e.dataPedido,"
                       " e.LojaResponsavel, e.passoPET"
                       " FROM eCommercePedido e"
                       " JOIN cupomFiscal c ON c.Numero = e.codigo AND c.DescricaoTipoDocumento = 'ECOMMERCE'"
                       " JOIN cupomFiscalItens i ON i.idcupomFiscal = c.idcupomFiscal"
                       " AND i.DescricaoTipoOperacao = 'ECOMMERCE'"
                       " LEFT JOIN produtos p ON p.CODIGO = i.CodigoProduto WHERE ")
            + kAbertos + QStringLiteral(" ORDER BY e.codigo, i.idcupomFiscalItens"),
        {filtro});
    QList<QStringList> linhas;
    while (q.next()) {
        QStringList celulas;
        // The bound is the number of columns in the SELECT, and the cells keep its order.
        for (int c = 0; c < 10; ++c)
            celulas << textoDaCelula(q.value(c));
        linhas << celulas;
    }
    return linhas;
}

int contaPedidos(const QString& filtro)
{
    CentralDb db = dbClientes();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM eCommercePedido e WHERE ") + kAbertos, {filtro}).toInt();
}

bool respondePedido(const QString& resposta, const QString& codigo)
{
    // Just fixed fragments are joined into the statement; the order code is bound. An unknown
    // answer returns before the database is opened.
    QString mudanca;
    if (resposta == QLatin1String("ACEITAR"))
        mudanca = QStringLiteral("passoPET = 'ACEITO'");
    else if (resposta == QLatin1String("ENVIADO"))
        mudanca = QStringLiteral("passoPET = 'ENVIADO'");
    else if (resposta == QLatin1String("RECUSAR"))
        mudanca = QStringLiteral("CodigoLojaResponsavel = '17', LojaResponsavel = 'LJ-ECOMMERCE', passoPET = 'NOVO'");
    else
        return false;
    CentralDb db = dbClientes();
    db.execute(QStringLiteral("UPDATE eCommercePedido SET ") + mudanca + QStringLiteral(" WHERE codigo = ?"), {codigo});
    return true;
}

QList<bool> linhasCinzas(const QStringList& codigos)
{
    QList<bool> cinzas;
    int grupo = 0;
    // An order code differs from this text, so the first line opens group 1, which is odd and
    // white. Codes A, A, B give groups 1, 1, 2 and shades white, white, grey.
    QString anterior = QStringLiteral("Id"); // the header above the first line
    for (const QString& codigo : codigos) {
        if (codigo != anterior)
            ++grupo;
        anterior = codigo;
        cinzas << (grupo % 2 == 0);
    }
    return cinzas;
}

// Taking the opening moment's period as done keeps devida false until the next mark.
MarcasDeDezMinutos::MarcasDeDezMinutos(const QDateTime& inicio) : m_ultimo(periodo(inicio)) {}

// Moving the clock back 300 seconds puts the period borders on minute 05. Within a day, 10:04:59
// gives 35999 / 600 = 59 and 10:05:00 gives 36000 / 600 = 60, so a mark has passed. Counting from
// the Julian day keeps the numbers rising across midnight.
qint64 MarcasDeDezMinutos::periodo(const QDateTime& momento)
{
    // Ten-minute periods that start at each mark (hh:m5:00).
    const qint64 segundos = momento.date().toJulianDay() * 86400 + momento.time().msecsSinceStartOfDay() / 1000 - 300;
    // Integer division drops towards zero, so negative values are shifted to round down: -1 gives
    // -600 / 600 = -1, not 0.
    return segundos >= 0 ? segundos / 600 : (segundos - 599) / 600;
}

} // namespace faunora
