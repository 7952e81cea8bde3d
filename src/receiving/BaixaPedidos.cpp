#include "receiving/BaixaPedidos.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/FimDoCodigo.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"
#include "receiving/ReceivingQueries.h"

#include <QHash>
#include <algorithm>

namespace faunora {

namespace {

const QString kEntregue = QStringLiteral("3-ENTREGUE");

bool jaBaixada(const LinhaContagem& l)
{
    return l.texto[kPedidoLoja] == u"OK" || l.texto[kBaixa] == u"OK_M";
}

QString momentoDaEntrega()
{
    return Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

double quantidadeSeparada(SqlSession& db, const LinhaContagem& l)
{
    const double q = numeroNaContagem(l.texto[kQtdade]).value_or(0);
    checkFields(db, QStringLiteral("pedidos"), {{QStringLiteral("QUANTIDADE_SEPARADA"), q, QStringLiteral("Qtdade")}});
    return q;
}

// Each open line of the store that a row answers, by its key: the first row (in grid order) whose
// code the line's barcode ends with, as the rows were written off one after the other.
QHash<qint64, qsizetype> linhasRespondidas(SqlSession& db, int loja, const QStringList& codigos)
{
    const FinsDeCodigo fins(codigos);
    QHash<qint64, qsizetype> respondidas;
    consultaPorFins(db, QStringLiteral("SELECT idpedidos, codigobarra FROM pedidos"
                                       " WHERE codigoloja = ? AND status NOT LIKE '3%' AND %1 FOR UPDATE"),
                    QStringLiteral("codigobarra_invertido"), {QString::number(loja)}, codigos, [&](const QSqlQuery& q) {
                        const QList<qsizetype> rows = fins.terminacoes(q.value(1).toString());
                        if (!rows.isEmpty())
                            respondidas.insert(q.value(0).toLongLong(), *std::min_element(rows.cbegin(), rows.cend()));
                    });
    return respondidas;
}

void entrega(SqlSession& db, const QHash<qint64, qsizetype>& respondidas, const QList<double>& quantidades)
{
    QList<QVariantList> linhas;
    for (auto it = respondidas.cbegin(); it != respondidas.cend(); ++it)
        linhas << QVariantList{it.key(), quantidades[it.value()]};
    executaPorLinhas(db, QStringLiteral("UPDATE pedidos p JOIN (%1) k ON k.id = p.idpedidos"
                                        " SET p.status = ?, p.QUANTIDADE_SEPARADA = k.qtd, p.DataEntrega = ?"),
                     {QStringLiteral("id"), QStringLiteral("qtd")}, linhas, {kEntregue, momentoDaEntrega()});
}

} // namespace

void BaixaPedidosTransferencia(GradeContagem& grade)
{
    if (!grade.numLojaDestino)
        return;
    QList<qsizetype> rows;
    QStringList codigos;
    QList<double> quantidades;
    CentralDb db = dbProdutos();
    for (qsizetype i = 0; i < grade.linhas.size(); ++i) {
        const LinhaContagem& l = grade.linhas[i];
        if (jaBaixada(l) || l.texto[kCodigo].isEmpty())
            continue;
        rows << i;
        codigos << l.texto[kCodigo];
        quantidades << quantidadeSeparada(db, l);
    }
    {
        Transaction t(db);
        entrega(db, linhasRespondidas(db, *grade.numLojaDestino, codigos), quantidades);
        t.commit();
    }
    for (qsizetype i : rows) {
        LinhaContagem& l = grade.linhas[i];
        if (Val(l.texto[kPedidoLoja]) > 0)
            l.texto[kPedidoLoja] = QStringLiteral("OK");
        else if (l.texto[kBaixa].isEmpty())
            l.fundo[kBaixa] = kCorBaixaManual;
    }
}

void baixaManualDePedidos(int loja, const LinhaContagem& linha, const QString& barraEscolhida)
{
    if (barraEscolhida.isEmpty())
        return;
    CentralDb db = dbProdutos();
    const QString nota = QStringLiteral("Baixa Realizada Pelo Produto ") + linha.texto[kCodigo];
    const double quantidade = quantidadeSeparada(db, linha);
    checkFields(db, QStringLiteral("pedidos"), {{QStringLiteral("BaixaManual"), nota, QStringLiteral("Código")}});
    db.execute(QStringLiteral("UPDATE pedidos SET status = ?, QUANTIDADE_SEPARADA = ?, DataEntrega = ?, BaixaManual = ?"
                              " WHERE codigoloja = ? AND status NOT LIKE '3%' AND codigobarra_invertido LIKE ?"),
               {kEntregue, quantidade, momentoDaEntrega(), nota, QString::number(loja), likeStartsWith(invertido(barraEscolhida))});
}

int baixasManuaisPendentes(const GradeContagem& grade)
{
    return int(std::count_if(grade.linhas.cbegin(), grade.linhas.cend(), [](const LinhaContagem& l) {
        return l.fundo[kBaixa] == kCorBaixaManual && l.texto[kBaixa].trimmed().isEmpty();
    }));
}

} // namespace faunora
