#include "grooming/AgendaRepository.h"
#include "core/routines/GroomingSlots.h"
#include "grooming/GroomingBook.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

QList<LinhaDoDia> linhasDoDia(int loja, const QString& diaTexto)
{
    LocalDb db(kArquivoAgenda);
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, INDICE, MEMO, TIPO, NOME, RACA, STATUS, BUSCAR, BUSCAR_STATUS "
                                          "FROM AGENDA WHERE LOJA = ? AND DATA LIKE ? ESCAPE '\\' ORDER BY ID"),
                           {loja, padraoDia(diaTexto)});
    QList<LinhaDoDia> linhas;
    while (q.next()) {
        linhas << LinhaDoDia{q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4),
                             q.value(5),                q.value(6), q.value(7), q.value(8)};
    }
    return linhas;
}

std::optional<qint64> acharAgendamento(int loja, const QString& diaTexto, int indice)
{
    LocalDb db(kArquivoAgenda);
    const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM AGENDA WHERE LOJA = ? AND DATA LIKE ? ESCAPE '\\' "
                                                 "AND INDICE = ? ORDER BY ID LIMIT 1"),
                                  {loja, padraoDia(diaTexto), indice});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

ColunasDaAgenda colunasDaAgenda(int loja)
{
    LocalDb db(kArquivoAgenda);
    QSqlQuery q = db.query(QStringLiteral("SELECT Coluna1, Coluna2, Coluna3, Coluna4, Coluna5, Coluna6, Senha "
                                          "FROM Colunas WHERE IdAgenda = ? ORDER BY ID LIMIT 1"),
                           {loja});
    ColunasDaAgenda colunas;
    if (!q.next())
        return colunas;
    colunas.existe = true;
    for (int c = 0; c < kColunasAgenda; ++c)
        colunas.titulos[size_t(c)] = q.value(c);
    colunas.senha = q.value(6);
    return colunas;
}

std::optional<qint64> criaAgendamento(const NovoAgendamento& novo)
{
    const QString espaco = QStringLiteral(" ");
    const QString zero = QStringLiteral("00:00:00");
    LocalDb db(kArquivoAgenda);
    // The look and the write are one statement: SQLite runs it under the file's write lock.
    const int criadas = db.execute(
        QStringLiteral("INSERT INTO AGENDA (LOJA, USUARIO, DATA, INDICE, STATUS, H_CHEGADA, H_INICIO, H_FIM, LIGOU, "
                       "LEVAR_HORA, H_EMBORA, H_MARCADO, DATA_MARCADO, VALOR_TOTAL, BUSCAR, BUSCAR_VALOR, "
                       "BUSCAR_STATUS, BUSCAR_ENDERECO, BUSCAR_HORA, IDENT, VALOR, VALOR_NO, VALOR_HIDR, "
                       "USUARIO_PAGO, PAGO, PAGO_VALOR, TIPO, NOME, RACA, FONE, CELULAR, CLIENTE, OBS, MEMO, "
                       "TOSADOR) SELECT ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'N', 0, 0, ?, ?, ?, 0, 0, 0, "
                       "?, 'N', 0, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE ")
            + condicaoHorarioLivre(),
        QVariantList{novo.loja, novo.usuario, novo.dia, novo.indice, zero, zero, zero, zero, zero, zero,
                     Agora().time().toString(QStringLiteral("HH:mm:ss")), Hoje().toString(Qt::ISODate), espaco, zero,
                     espaco, espaco, espaco, espaco, espaco, espaco, espaco, espaco, espaco, espaco, novo.tosador}
            + valoresHorarioLivre(novo.loja, novo.dia, novo.indice));
    if (criadas == 0)
        return std::nullopt;
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

Transferencia transfereAgendamento(qint64 id, int loja, const QString& dia, int indice)
{
    LocalDb db(kArquivoAgenda);
    const int movidas = db.execute(QStringLiteral("UPDATE AGENDA SET DATA = ?, INDICE = ? WHERE ID = ? AND ")
                                       + condicaoHorarioLivre(),
                                   QVariantList{dia, indice, id} + valoresHorarioLivre(loja, dia, indice, id));
    if (movidas > 0)
        return Transferencia::Feita;
    return db.scalar(QStringLiteral("SELECT 1 FROM AGENDA WHERE ID = ?"), {id}).isValid() ? Transferencia::Ocupado
                                                                                          : Transferencia::Sumiu;
}

const QStringList& colunasDoPagamento()
{
    static const QStringList colunas{QStringLiteral("PAGO_VALOR"), QStringLiteral("PAGO"), QStringLiteral("DATA_PAGO"),
                                     QStringLiteral("HORA_PAGO"), QStringLiteral("USUARIO_PAGO")};
    return colunas;
}

std::optional<PagamentoVisto> pagamentoDaLinha(const QVariantMap& linha)
{
    if (linha.isEmpty())
        return std::nullopt;
    return PagamentoVisto{linha.value(QStringLiteral("PAGO_VALOR")).toDouble(), linha.value(QStringLiteral("PAGO")),
                          linha.value(QStringLiteral("DATA_PAGO")), linha.value(QStringLiteral("HORA_PAGO")),
                          linha.value(QStringLiteral("USUARIO_PAGO"))};
}

std::optional<PagamentoVisto> pagamentoDoAgendamento(qint64 id) { return pagamentoDaLinha(lerAgendamento(id, colunasDoPagamento())); }

namespace {

// The paid amount compared in cents, as the screens show it.
const QString kPagoAinda = QStringLiteral(" WHERE ID = ? AND round(IFNULL(PAGO_VALOR, 0), 2) = round(?, 2)");

} // namespace

bool registraPagamento(qint64 id, const PagamentoVisto& visto, double recebido, const QString& usuario)
{
    LocalDb db(kArquivoAgenda);
    return db.execute(QStringLiteral("UPDATE AGENDA SET PAGO = 'S', DATA_PAGO = ?, HORA_PAGO = ?, "
                                     "PAGO_VALOR = IFNULL(PAGO_VALOR, 0) + ?, USUARIO_PAGO = ?")
                          + kPagoAinda,
                      {Hoje().toString(Qt::ISODate), Agora().time().toString(QStringLiteral("HH:mm:ss")), recebido,
                       usuario, id, visto.valor})
           > 0;
}

void desfazPagamento(qint64 id, const PagamentoVisto& visto, double recebido)
{
    LocalDb db(kArquivoAgenda);
    db.execute(QStringLiteral("UPDATE AGENDA SET PAGO = ?, DATA_PAGO = ?, HORA_PAGO = ?, PAGO_VALOR = ?, "
                              "USUARIO_PAGO = ?")
                   + kPagoAinda,
               {visto.pago, visto.data, visto.hora, visto.valor, visto.usuario, id, visto.valor + recebido});
}

QVariantMap lerAgendamento(qint64 id, const QStringList& colunas)
{
    LocalDb db(kArquivoAgenda);
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM AGENDA WHERE ID = ?").arg(colunas.join(QStringLiteral(", "))),
                           {id});
    QVariantMap valores;
    if (!q.next())
        return valores;
    for (int i = 0; i < colunas.size(); ++i)
        valores.insert(colunas[i], q.value(i));
    return valores;
}

QVariant lerColunaAgendamento(qint64 id, const QString& coluna)
{
    return lerAgendamento(id, {coluna}).value(coluna);
}

bool gravaAgendamento(qint64 id, const QList<QPair<QString, QVariant>>& colunas)
{
    QStringList atribuicoes;
    QVariantList valores;
    for (const auto& [coluna, valor] : colunas) {
        atribuicoes << coluna + QStringLiteral(" = ?");
        valores << valor;
    }
    valores << id;
    LocalDb db(kArquivoAgenda);
    return db.execute(QStringLiteral("UPDATE AGENDA SET %1 WHERE ID = ?").arg(atribuicoes.join(QStringLiteral(", "))),
                      valores) > 0;
}

bool apagaAgendamento(qint64 id)
{
    LocalDb db(kArquivoAgenda);
    return db.execute(QStringLiteral("DELETE FROM AGENDA WHERE ID = ?"), {id}) > 0;
}

} // namespace faunora
