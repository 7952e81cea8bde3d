/*
 * Keeps the grooming book: finds, creates, moves, edits, pays and deletes rows of AGENDA, and
 * reads a store's column titles. A lookup by store, day and slot yields an Agendamento, and the
 * later writes repeat its identifying values in their WHERE, so check and change are one
 * statement. When such a write changes no row, a second read turns that into a Gravacao reason. A
 * payment is first reserved in PAGO_RECEBENDO, then either recorded or released; a reservation
 * left by an ended run is settled before a new one is tried.
 */
#include "grooming/AgendaRepository.h"
#include "core/routines/GroomingSlots.h"
#include "core/routines/RunMarks.h"
#include "grooming/GroomingBook.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/VbFormat.h"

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
        // Read by position, so the order here must stay that of the SELECT list above.
        linhas << LinhaDoDia{q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4),
                             q.value(5),                q.value(6), q.value(7), q.value(8)};
    }
    return linhas;
}

namespace {

// The columns that tell an appointment from a later row given the same key, as Agendamento holds them.
const QString kColunasDoAgendamento = QStringLiteral("ID, LOJA, DATA, INDICE, NOME, DATA_MARCADO, H_MARCADO");
// The row is still the appointment: its key and every column above as the screen read them.
const QString kEhOAgendamento = QStringLiteral("ID = ? AND LOJA IS ? AND DATA IS ? AND INDICE IS ? AND NOME IS ? "
                                               "AND DATA_MARCADO IS ? AND H_MARCADO IS ?");

// Same order as the placeholders of kEhOAgendamento. A statement with placeholders before that
// condition must bind their values ahead of this list, and those of a condition after it behind.
QVariantList valoresDoAgendamento(const Agendamento& a)
{
    return {a.id, a.loja, a.data, a.indice, a.nome, a.dataMarcado, a.horaMarcado};
}

// Positions follow kColunasDoAgendamento and the member order of Agendamento; change the three
// together.
Agendamento agendamentoDaConsulta(const QSqlQuery& q)
{
    return Agendamento{q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)};
}

// A write to the appointment that changed no row: why not, or `senaoFeita` when the row is still it
// (the write's own condition refused it).
Gravacao recusada(const Agendamento& a, Gravacao senaoFeita)
{
    // This read comes after the refused write and apart from it, so it describes the row as it is
    // now. It serves to explain the refusal and does not decide whether the write happened.
    const Gravacao motivo = confereAgendamento(a);
    return motivo == Gravacao::Feita ? senaoFeita : motivo;
}

} // namespace

QString avisoDaGravacao(Gravacao motivo)
{
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // reason that has no text yet.
    switch (motivo) {
    case Gravacao::Sumiu:
        return QStringLiteral("Este agendamento não existe mais.");
    case Gravacao::Alterada:
        return QStringLiteral("Este agendamento acabou de ser alterado em outro computador.");
    case Gravacao::JaPaga:
        return QStringLiteral("Este atendimento acabou de ser pago em outro computador.");
    case Gravacao::PagamentoPendente:
        return QStringLiteral("Ainda não se sabe se este atendimento foi pago: outro pagamento dele aguarda a resposta do "
                              "servidor central ou está sendo feito em outro computador. Nada foi gravado: tente de novo "
                              "quando o servidor responder ou o outro computador concluir.");
    case Gravacao::Feita:
    case Gravacao::Ocupado: // the move names who holds the slot
        break;
    }
    return QString();
}

// The CASE gives 0 when every identifying value matches, 2 when just the store and the booking
// moment do, and 1 when the key belongs to another booking. An appointment moved elsewhere from
// slot 3 to slot 5 gives 2, hence Alterada. IS is used instead of = because it also matches null
// with null.
Gravacao confereAgendamento(const Agendamento& a)
{
    LocalDb db(kArquivoAgenda);
    // Same booking: the store and the day and hour it was booked, which no screen changes.
    const QVariant estado = db.scalar(
        QStringLiteral("SELECT CASE WHEN ") + kEhOAgendamento
            + QStringLiteral(" THEN 0 WHEN LOJA IS ? AND DATA_MARCADO IS ? AND H_MARCADO IS ? THEN 2 ELSE 1 END "
                             "FROM AGENDA WHERE ID = ?"),
        valoresDoAgendamento(a) + QVariantList{a.loja, a.dataMarcado, a.horaMarcado, a.id});
    // No row at all and a row of another booking (1) both end as Sumiu: for the screen the
    // appointment is gone either way.
    if (!estado.isValid())
        return Gravacao::Sumiu;
    const int e = estado.toInt();
    return e == 0 ? Gravacao::Feita : (e == 2 ? Gravacao::Alterada : Gravacao::Sumiu);
}

std::optional<Agendamento> acharAgendamento(int loja, const QString& diaTexto, int indice)
{
    LocalDb db(kArquivoAgenda);
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + kColunasDoAgendamento
                               + QStringLiteral(" FROM AGENDA WHERE LOJA = ? AND DATA LIKE ? ESCAPE '\\' "
                                                "AND INDICE = ? ORDER BY ID LIMIT 1"),
                           {loja, padraoDia(diaTexto), indice});
    if (!q.next())
        return std::nullopt;
    return agendamentoDaConsulta(q);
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
    // The SELECT lists the six titles first and Senha at position 6. The titulos array has six
    // places, so kColunasAgenda must not go beyond that.
    for (int c = 0; c < kColunasAgenda; ++c)
        colunas.titulos[size_t(c)] = q.value(c);
    colunas.senha = q.value(6);
    return colunas;
}

std::optional<Agendamento> criaAgendamento(const NovoAgendamento& novo)
{
    const QString espaco = QStringLiteral(" ");
    const QString zero = QStringLiteral("00:00:00");
    // One clock reading supplies both hour and day. With two readings, a booking made at midnight
    // could pair the old day with the new hour, and these two values are part of what identifies
    // the row.
    const QDateTime marcadoEm = Agora();
    const QString hora = marcadoEm.time().toString(QStringLiteral("HH:mm:ss"));
    const QString dia = marcadoEm.date().toString(Qt::ISODate);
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
        QVariantList{novo.loja, novo.usuario, novo.dia, novo.indice, zero, zero, zero, zero, zero, zero, hora, dia,
                     espaco, zero, espaco, espaco, espaco, espaco, espaco, espaco, espaco, espaco, espaco, espaco,
                     novo.tosador}
            + valoresHorarioLivre(novo.loja, novo.dia, novo.indice));
    // The INSERT takes its values from a SELECT whose WHERE is the free-slot condition, so a taken
    // slot inserts nothing instead of failing.
    if (criadas == 0)
        return std::nullopt;
    // last_insert_rowid() answers for the connection that inserted, so it is asked through this
    // same db before another insert can happen. The other members must equal what was just stored,
    // the blank name included, or the next write with this Agendamento would not find its row.
    return Agendamento{db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong(), novo.loja, novo.dia,
                       novo.indice, espaco, dia, hora};
}

Gravacao transfereAgendamento(Agendamento& a, const QString& dia, int indice)
{
    LocalDb db(kArquivoAgenda);
    // The WHERE sees the row as it was before the SET, so the identity is checked against the old
    // day and slot. The appointment's own key goes into the free-slot values because its own row
    // must not count as the holder.
    const int movidas = db.execute(QStringLiteral("UPDATE AGENDA SET DATA = ?, INDICE = ? WHERE ") + kEhOAgendamento
                                       + QStringLiteral(" AND ") + condicaoHorarioLivre(),
                                   QVariantList{dia, indice} + valoresDoAgendamento(a)
                                       + valoresHorarioLivre(a.loja.toInt(), dia, indice, a.id));
    // If the row is still the appointment, the free-slot condition is what refused the move, hence
    // Ocupado as the fallback.
    if (movidas == 0)
        return recusada(a, Gravacao::Ocupado);
    // The caller's copy changes after the write has landed. On a refusal it keeps the old day and
    // slot, which still describe the row the screen read.
    a.data = dia;
    a.indice = indice;
    return Gravacao::Feita;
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
    // The keys must match colunasDoPagamento(). A name missing from the map would not fail here:
    // it would read as 0 or as an invalid value.
    return PagamentoVisto{linha.value(QStringLiteral("PAGO_VALOR")).toDouble(), linha.value(QStringLiteral("PAGO")),
                          linha.value(QStringLiteral("DATA_PAGO")), linha.value(QStringLiteral("HORA_PAGO")),
                          linha.value(QStringLiteral("USUARIO_PAGO"))};
}

std::optional<PagamentoVisto> pagamentoDoAgendamento(const Agendamento& a)
{
    return pagamentoDaLinha(lerAgendamento(a, colunasDoPagamento()));
}

namespace {

// The paid amount compared in cents, as the screens show it.
const QString kPagoAinda = QStringLiteral(" AND round(IFNULL(PAGO_VALOR, 0), 2) = round(?, 2)");

} // namespace

namespace {

// Records a payment of `recebido` by `usuario` (paid "S", day, hour, the amount added) on the
// appointment while `condicao` (with `valores`) holds, its reservation taken off; how many rows.
int pagaAgendamento(const Agendamento& a, double recebido, const QString& usuario, const QString& condicao,
                    const QVariantList& valores)
{
    LocalDb db(kArquivoAgenda);
    // The amount is added to what the row holds: 20 already paid and 30 received give 50. The
    // reservation is cleared in the same statement, so no reader sees the payment recorded and
    // still reserved. The values of `condicao` come last, since its text follows the identity
    // condition.
    return db.execute(QStringLiteral("UPDATE AGENDA SET PAGO = 'S', DATA_PAGO = ?, HORA_PAGO = ?, "
                                     "PAGO_VALOR = IFNULL(PAGO_VALOR, 0) + ?, USUARIO_PAGO = ?, PAGO_RECEBENDO = NULL WHERE ")
                          + kEhOAgendamento + condicao,
                      QVariantList{Hoje().toString(Qt::ISODate), Agora().time().toString(QStringLiteral("HH:mm:ss")),
                                   recebido, usuario}
                          + valoresDoAgendamento(a) + valores);
}

// A payment the row refused: while another receipt holds the row its payment is not known yet;
// otherwise it was paid since the screen read it, or the row is no longer the appointment.
Gravacao pagamentoRecusado(const Agendamento& a, const QString& reserva)
{
    // JaPaga here means just that the row is still the appointment; the reservation column read
    // next decides between paid and pending.
    const Gravacao motivo = recusada(a, Gravacao::JaPaga);
    if (motivo != Gravacao::JaPaga)
        return motivo;
    // An empty reservation, or the caller's own, cannot be what blocked the payment, so the answer
    // stays JaPaga. Another receipt's text means its outcome is still open.
    const QString outra = lerColunaAgendamento(a, QStringLiteral("PAGO_RECEBENDO")).toString();
    return !outra.isEmpty() && outra != reserva ? Gravacao::PagamentoPendente : Gravacao::JaPaga;
}

// What a reservation's detail holds: the amount, then who received it.
QString detalheDaReserva(double recebido, const QString& usuario) { return sqlNumber(recebido, 2) + u'|' + usuario; }

} // namespace

// The detail holds all that acertaPagamentoReservado needs to write the payment later, when the
// dialog that took the money no longer exists.
MarcaDeRecebimento reservaDoPagamento(const QString& chave, double recebido, const QString& usuario)
{
    return marcaDoRecebimento().comChave(chave, detalheDaReserva(recebido, usuario));
}

Gravacao reservaPagamento(const Agendamento& a, const PagamentoVisto& visto, const QString& reserva)
{
    // Settling comes first so that a claim left by an ended run does not block this one. If that
    // claim turns out paid, the row's amount grows: with 0 seen and 30 now settled, the update
    // below finds a different amount and the answer is JaPaga.
    acertaPagamentoReservado(a);
    LocalDb db(kArquivoAgenda);
    // Null and empty both count as free, and listing `reserva` itself lets the same receipt repeat
    // the call without being refused.
    const int reservadas = db.execute(QStringLiteral("UPDATE AGENDA SET PAGO_RECEBENDO = ? WHERE ") + kEhOAgendamento + kPagoAinda
                                          + QStringLiteral(" AND IFNULL(PAGO_RECEBENDO, '') IN ('', ?)"),
                                      QVariantList{reserva} + valoresDoAgendamento(a) + QVariantList{visto.valor, reserva});
    return reservadas > 0 ? Gravacao::Feita : pagamentoRecusado(a, reserva);
}

Gravacao registraPagamento(const Agendamento& a, const PagamentoVisto& visto, double recebido, const QString& usuario,
                           const QString& reserva)
{
    // With a reservation given, repeating the call cannot add the money twice: the first one sets
    // PAGO_RECEBENDO to null, so the second matches no row.
    const int pagas = pagaAgendamento(a, recebido, usuario, kPagoAinda + QStringLiteral(" AND IFNULL(PAGO_RECEBENDO, '') = ?"),
                                      {visto.valor, reserva});
    return pagas > 0 ? Gravacao::Feita : pagamentoRecusado(a, reserva);
}

void liberaPagamento(const Agendamento& a, const QString& reserva)
{
    LocalDb db(kArquivoAgenda);
    // Matching the reservation's text leaves a claim taken meanwhile by another receipt in place.
    // The paid columns are not touched.
    db.execute(QStringLiteral("UPDATE AGENDA SET PAGO_RECEBENDO = NULL WHERE ") + kEhOAgendamento
                   + QStringLiteral(" AND PAGO_RECEBENDO = ?"),
               valoresDoAgendamento(a) + QVariantList{reserva});
}

void acertaPagamentoReservado(const Agendamento& a)
{
    LocalDb db(kArquivoAgenda);
    if (!db.hasColumn(QStringLiteral("AGENDA"), QStringLiteral("PAGO_RECEBENDO")))
        return; // a store's older book this account may only read: nothing was ever reserved in it
    const QString reserva =
        db.scalar(QStringLiteral("SELECT PAGO_RECEBENDO FROM AGENDA WHERE ") + kEhOAgendamento, valoresDoAgendamento(a)).toString();
    const MarcaDeRecebimento marca = MarcaDeRecebimento::de(reserva);
    // A run that has not ended may still record or release its own claim, so that claim is left
    // alone.
    if (reserva.isEmpty() || !execucaoEncerrada(marca.execucao))
        return;
    switch (dinheiroDeUmaExecucaoEncerrada(marca.chave)) {
    // The claim stays on the row. A reservation by another receipt then gets PagamentoPendente
    // until a later call here learns the outcome.
    case DinheiroDoRecebimento::Desconhecido:
        return;
    case DinheiroDoRecebimento::Nenhum:
        liberaPagamento(a, reserva);
        return;
    case DinheiroDoRecebimento::Algum:
        // The text before the first bar is the amount and all the rest is the user, so a user name
        // with a bar survives: "12|A|B" gives 12 and "A|B". Requiring the same reservation means
        // that of two computers settling it together, one changes the row and the other finds no
        // match. The payment gets the day and hour of this settling.
        pagaAgendamento(a, marca.detalhe.section(u'|', 0, 0).toDouble(), marca.detalhe.section(u'|', 1),
                        QStringLiteral(" AND PAGO_RECEBENDO = ?"), {reserva});
        return;
    }
}

void desfazPagamento(const Agendamento& a, const PagamentoVisto& visto, double recebido)
{
    LocalDb db(kArquivoAgenda);
    // The amount must still be what registraPagamento left: 20 seen and 30 received means the row
    // has to hold 50 before it goes back to 20. If another payment has changed it since, nothing
    // is written, and the caller is not told.
    db.execute(QStringLiteral("UPDATE AGENDA SET PAGO = ?, DATA_PAGO = ?, HORA_PAGO = ?, PAGO_VALOR = ?, "
                              "USUARIO_PAGO = ? WHERE ")
                   + kEhOAgendamento + kPagoAinda,
               QVariantList{visto.pago, visto.data, visto.hora, visto.valor, visto.usuario} + valoresDoAgendamento(a)
                   + QVariantList{visto.valor + recebido});
}

QVariantMap lerAgendamento(const Agendamento& a, const QStringList& colunas)
{
    LocalDb db(kArquivoAgenda);
    // Column names are joined into the statement because a placeholder cannot stand for a name.
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM AGENDA WHERE ").arg(colunas.join(QStringLiteral(", ")))
                               + kEhOAgendamento,
                           valoresDoAgendamento(a));
    QVariantMap valores;
    if (!q.next())
        return valores;
    // Keys are the names exactly as asked for, and the map is case-sensitive, so callers must look
    // them up in the same spelling.
    for (int i = 0; i < colunas.size(); ++i)
        valores.insert(colunas[i], q.value(i));
    return valores;
}

QVariant lerColunaAgendamento(const Agendamento& a, const QString& coluna)
{
    // A lost row gives an empty map and so an invalid value, which looks null just like a null
    // column. Use lerAgendamento where the two must be told apart.
    return lerAgendamento(a, {coluna}).value(coluna);
}

Gravacao gravaAgendamento(Agendamento& a, const QList<QPair<QString, QVariant>>& colunas)
{
    QStringList atribuicoes;
    QVariantList valores;
    for (const auto& [coluna, valor] : colunas) {
        // `colunas` needs at least one pair, since an UPDATE without assignments is not valid SQL.
        // Names go into the text and values are bound, in the same order and ahead of the identity
        // values.
        atribuicoes << coluna + QStringLiteral(" = ?");
        valores << valor;
    }
    LocalDb db(kArquivoAgenda);
    const int gravadas = db.execute(
        QStringLiteral("UPDATE AGENDA SET %1 WHERE ").arg(atribuicoes.join(QStringLiteral(", "))) + kEhOAgendamento,
        valores + valoresDoAgendamento(a));
    if (gravadas == 0)
        return recusada(a, Gravacao::Alterada);
    // What tells the appointment apart goes on with the values it now holds (the pet's new name).
    const std::pair<const char*, QVariant Agendamento::*> identidade[] = {
        {"LOJA", &Agendamento::loja},         {"DATA", &Agendamento::data},
        {"INDICE", &Agendamento::indice},     {"NOME", &Agendamento::nome},
        {"DATA_MARCADO", &Agendamento::dataMarcado}, {"H_MARCADO", &Agendamento::horaMarcado},
    };
    // Without this step, renaming the pet from "Rex" to "Bob" would leave `a` looking for "Rex",
    // and the next write would report the appointment as changed elsewhere. Names are compared
    // without regard to case, as SQLite does. The value goes through boundValue because
    // Agendamento holds values as stored.
    for (const auto& [coluna, valor] : colunas)
        for (const auto& [nome, campo] : identidade)
            if (coluna.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                a.*campo = boundValue(valor);
    return Gravacao::Feita;
}

Gravacao apagaAgendamento(const Agendamento& a)
{
    LocalDb db(kArquivoAgenda);
    if (db.execute(QStringLiteral("DELETE FROM AGENDA WHERE ") + kEhOAgendamento, valoresDoAgendamento(a)) > 0)
        return Gravacao::Feita;
    // The fallback covers a row that matches again by the time it is read back.
    return recusada(a, Gravacao::Alterada);
}

} // namespace faunora
