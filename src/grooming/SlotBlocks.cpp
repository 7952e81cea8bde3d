/*
 * Keeps blocked slots as rows of Linhas. A one-day block carries its own date, while a repeating
 * block carries a fixed marker date and, when weekly, the weekday's name. bloqueiaSlot writes
 * these forms, slotsBloqueados finds them for a day and desbloqueiaSlot removes one row at a time,
 * so the three must agree on the markers and texts.
 */
#include "grooming/SlotBlocks.h"
#include "grooming/GroomingBook.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// Marker dates of the blocks that repeat.
const QString kTodosOsDias = QStringLiteral("01/01/1900");
// slotsBloqueados finds weekly rows by weekday name alone; this date matters when one is removed.
const QString kTodaSemana = QStringLiteral("02/02/1902");

// Deletes the first row of the slot that `condicao` finds; false when there is none. The look and the
// delete are one statement: the key found cannot meanwhile go to another computer's block.
bool apagaPrimeiro(LocalDb& db, const QString& condicao, const QVariantList& valores)
{
    // `valores` must start with the store and the slot, followed by the values of `condicao`. The
    // lowest ID goes first, so a slot blocked twice alike keeps its second row.
    return db.execute(QStringLiteral("DELETE FROM Linhas WHERE ID = (SELECT ID FROM Linhas WHERE IdAgenda = ? "
                                     "AND Indice = ? AND ")
                          + condicao + QStringLiteral(" ORDER BY ID LIMIT 1)"),
                      valores)
           > 0;
}

} // namespace

QList<int> slotsBloqueados(int loja, const QDate& dia)
{
    LocalDb db(kArquivoAgenda);
    // The result has one entry per matching row: a slot blocked both for the day and for every day
    // appears twice.
    QSqlQuery q = db.query(QStringLiteral("SELECT Indice FROM Linhas WHERE IdAgenda = ? AND (data LIKE ? ESCAPE '\\' "
                                          "OR data LIKE ? ESCAPE '\\' OR DiaDaSemana = ?)"),
                           {loja, padraoDia(textoDia(dia)), padraoDia(kTodosOsDias), nomeDoDiaDaSemana(dia)});
    QList<int> chaves;
    while (q.next())
        chaves << q.value(0).toInt();
    return chaves;
}

void bloqueiaSlot(int loja, int indice, const QDate& dia, TipoBloqueio tipo)
{
    QString data = textoDia(dia);
    // With the weekday's name here instead, slotsBloqueados would show a one-day block every week.
    QString diaDaSemana = QStringLiteral("Apenas o dia");
    if (tipo == TipoBloqueio::TodaSemana) {
        data = kTodaSemana;
        diaDaSemana = nomeDoDiaDaSemana(dia);
    } else if (tipo == TipoBloqueio::TodosOsDias) {
        data = kTodosOsDias;
        diaDaSemana = QStringLiteral("Todos os Dias");
    }
    LocalDb db(kArquivoAgenda);
    db.execute(QStringLiteral("INSERT INTO Linhas (IdAgenda, Indice, data, DiaDaSemana, data_bloqueio) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {loja, indice, data, diaDaSemana, Hoje().toString(Qt::ISODate)});
}

Desbloqueio desbloqueiaSlot(int loja, int indice, const QDate& dia)
{
    LocalDb db(kArquivoAgenda);
    const QString padrao = QStringLiteral("data LIKE ? ESCAPE '\\'");
    // Only one block goes per call, so a slot that also has a repeating block stays blocked after
    // its own day's block is removed.
    if (apagaPrimeiro(db, padrao, {loja, indice, padraoDia(textoDia(dia))}))
        return Desbloqueio::DoDia;
    if (apagaPrimeiro(db, padrao, {loja, indice, padraoDia(kTodosOsDias)}))
        return Desbloqueio::TodosOsDias;
    // Weekly blocks share one marker date, so the weekday must narrow the search; otherwise a call
    // for a Monday could delete a Friday's block.
    if (apagaPrimeiro(db, padrao + QStringLiteral(" AND DiaDaSemana = ?"),
                      {loja, indice, padraoDia(kTodaSemana), nomeDoDiaDaSemana(dia)}))
        return Desbloqueio::TodasAsSemanas;
    return Desbloqueio::Nenhum;
}

bool senhaDeBloqueioAceita(const QString& digitada, const QVariant& guardada)
{
    if (guardada.isNull() || !guardada.isValid())
        return false;
    return digitada.size() >= 2 && digitada == guardada.toString();
}

} // namespace faunora
