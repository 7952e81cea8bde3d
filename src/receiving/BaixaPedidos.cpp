/*
 * Turns the counted rows of a transfer into deliveries of the destination store's open request
 * lines. The constructor freezes the code and quantity of the rows still to write off; faz checks
 * the quantities, finds and locks the matching lines, updates them in one transaction and only
 * then marks the grid it was given. When a COMMIT may have run without its answer, its lines stay
 * in m_enviadas and the next faz sends those instead of searching again. The manual write-off is a
 * single UPDATE outside that path, and the count of those still due reads the cell colour that
 * marca leaves.
 */
#include "receiving/BaixaPedidos.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/FimDoCodigo.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/VbFormat.h"
#include "receiving/ReceivingQueries.h"

#include <QSet>
#include <algorithm>

namespace faunora {

namespace {

const QString kEntregue = QStringLiteral("3-ENTREGUE");

// The two marks sit in different columns. The constructor and marca share this test, so a row
// skipped when the goods were frozen is also left alone when the grid is marked.
bool jaBaixada(const LinhaContagem& l)
{
    return l.texto[kPedidoLoja] == u"OK" || l.texto[kBaixa] == u"OK_M";
}

QString momentoDaEntrega()
{
    return Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

double quantidadeSeparada(SqlSession& db, const QString& contada)
{
    const double q = numeroNaContagem(contada).value_or(0);
    checkFields(db, QStringLiteral("pedidos"), {{QStringLiteral("QUANTIDADE_SEPARADA"), q, QStringLiteral("Qtdade")}});
    return q;
}

// Each open line of the store that the goods answer, with the quantity it gets: that of the first
// code (in grid order) the line's barcode ends with, as the rows were written off one after the other.
QHash<qint64, double> linhasRespondidas(SqlSession& db, int loja, const QStringList& codigos, const QList<double>& quantidades)
{
    // FOR UPDATE keeps the lines locked until the transaction in faz ends, so no other session can
    // change their status between this read and the UPDATE.
    const FinsDeCodigo fins(codigos);
    QHash<qint64, double> respondidas;
    consultaPorFins(db, QStringLiteral("SELECT idpedidos, codigobarra FROM pedidos"
                                       " WHERE codigoloja = ? AND status NOT LIKE '3%' AND %1 FOR UPDATE"),
                    QStringLiteral("codigobarra_invertido"), {QString::number(loja)}, codigos, [&](const QSqlQuery& q) {
                        const QList<qsizetype> rows = fins.terminacoes(q.value(1).toString());
                        // Barcode 7891234 ends with both "234" (row 2) and "1234" (row 5): the
                        // smallest index wins, so the line gets the quantity of row 2.
                        if (!rows.isEmpty())
                            respondidas.insert(q.value(0).toLongLong(), quantidades[*std::min_element(rows.cbegin(), rows.cend())]);
                    });
    return respondidas;
}

// Each line is delivered only while it is still open, and counted: done again after a lost answer,
// a line that answer delivered is neither delivered twice nor counted.
int entrega(SqlSession& db, const QHash<qint64, double>& linhas)
{
    QList<QVariantList> valores;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        valores << QVariantList{it.key(), it.value()};
    return executaPorLinhas(db, QStringLiteral("UPDATE pedidos p JOIN (%1) k ON k.id = p.idpedidos"
                                               " SET p.status = ?, p.QUANTIDADE_SEPARADA = k.qtd, p.DataEntrega = ?"
                                               " WHERE p.status NOT LIKE '3%'"),
                            {QStringLiteral("id"), QStringLiteral("qtd")}, valores, {kEntregue, momentoDaEntrega()});
}

} // namespace

BaixaTransferencia::BaixaTransferencia(const QString& arquivo, const GradeContagem& grade)
    : m_arquivo(arquivo), m_loja(grade.numLojaDestino)
{
    // Every barcode ends with an empty text, so an empty code let in here would answer all open
    // lines of the store.
    for (const LinhaContagem& l : grade.linhas)
        if (!jaBaixada(l) && !l.texto[kCodigo].isEmpty())
            m_itens << qMakePair(l.texto[kCodigo], l.texto[kQtdade]);
}

int BaixaTransferencia::faz(GradeContagem& mostrada)
{
    if (!m_loja)
        return 0;
    CentralDb db = dbProdutos();
    QStringList codigos;
    QList<double> quantidades;
    // Both lists keep the same order: the index found for a code also picks its quantity.
    for (const auto& [codigo, contada] : std::as_const(m_itens)) {
        codigos << codigo;
        quantidades << quantidadeSeparada(db, contada);
    }
    // Declared outside the try so that the catch can still keep the lines that were sent.
    QHash<qint64, double> linhas;
    int entregues = 0;
    try {
        Transaction t(db);
        linhas = m_enviadas ? *m_enviadas : linhasRespondidas(db, *m_loja, codigos, quantidades);
        entregues = entrega(db, linhas);
        t.commit();
    } catch (const DbError& e) {
        // Only a COMMIT can have been sent without its answer; the lines it carried are the ones to finish.
        if (e.mayHaveRun())
            m_enviadas = linhas;
        throw;
    }
    // Reached only after the COMMIT was confirmed, so the grid shows no mark for a write-off that
    // was rolled back.
    m_enviadas.reset();
    marca(mostrada);
    return entregues;
}

void BaixaTransferencia::marca(GradeContagem& mostrada) const
{
    const QSet<QPair<QString, QString>> itens(m_itens.cbegin(), m_itens.cend());
    for (LinhaContagem& l : mostrada.linhas) {
        if (jaBaixada(l) || !itens.contains(qMakePair(l.texto[kCodigo], l.texto[kQtdade])))
            continue;
        // A row showing "3" pending becomes "OK"; one showing "0" gets the green cell, unless
        // "Baixa" already holds a text.
        if (Val(l.texto[kPedidoLoja]) > 0)
            l.texto[kPedidoLoja] = QStringLiteral("OK");
        else if (l.texto[kBaixa].isEmpty())
            l.fundo[kBaixa] = kCorBaixaManual;
    }
}

void BaixaPedidosTransferencia(GradeContagem& grade)
{
    BaixaTransferencia(QString(), grade).faz(grade);
}

void baixaManualDePedidos(int loja, const LinhaContagem& linha, const QString& barraEscolhida)
{
    // An empty barcode would give a pattern that fits every open line of the store.
    if (barraEscolhida.isEmpty())
        return;
    CentralDb db = dbProdutos();
    const QString nota = QStringLiteral("Baixa Realizada Pelo Produto ") + linha.texto[kCodigo];
    const double quantidade = quantidadeSeparada(db, linha.texto[kQtdade]);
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
