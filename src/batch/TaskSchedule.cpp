/*
 * Sorts the text of a scheduled task into a kind, runs it, and answers whether a slot is due.
 * leAgendadorTarefa supplies the slots, ehMarcaDoRelogio and slotNaHora test the clock text, and
 * executaTarefa asks tipoDaTarefa for the kind and branches on it. A sub-task's digit reaches the
 * batch window through the shared Parametro(0), so it is set before that window is created.
 */
#include "batch/TaskSchedule.h"

#include "batch/ConnectorRuns.h"
#include "batch/Firebird.h"
#include "core/ProcessContext.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QSqlQuery>
#include <memory>

namespace faunora {

namespace {

// The batch window, modally, for the digit; a failure that stopped its run rises here, in the
// scheduler's slot.
void executaSubtarefa(const QString& digito, QWidget* janela)
{
    Parametro[0] = digito;
    writeRunLog(QStringLiteral("Agendador: tarefa %1").arg(digito));
    const std::unique_ptr<QWidget> lote(createScreen(QStringLiteral("Firebird"), janela));
    if (!lote) {
        writeRunLog(QStringLiteral("Agendador: a janela do lote não existe nesta instalação."));
        return;
    }
    showModal(lote.get());
    // The window keeps its failure and it is rethrown after the modal loop has ended, since an
    // exception must not cross Qt's event loop. It has to be read before lote deletes the window.
    if (auto* firebird = qobject_cast<Firebird*>(lote.get()); firebird && firebird->falha())
        std::rethrow_exception(firebird->falha());
}

} // namespace

TipoTarefa tipoDaTarefa(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return TipoTarefa::Vazia;
    const QChar primeiro = texto.at(0);
    if (primeiro >= u'0' && primeiro <= u'9')
        return TipoTarefa::Subtarefa;
    const QString maiusculo = texto.toUpper();
    if (maiusculo.contains(QLatin1String("PRODUTO")))
        return TipoTarefa::ConectorProdutos;
    if (maiusculo.contains(QLatin1String("PRECO")))
        return TipoTarefa::ConectorPrecos;
    return TipoTarefa::Comando;
}

// "08:10:00" ends in "0:00" and is a mark; "08:05:00" ends in "5:00" and is not.
bool ehMarcaDoRelogio(const QString& hora) { return hora.endsWith(QLatin1String("0:00")); }

bool slotNaHora(const QString& horarios, const QString& hora)
{
    // A text contains the empty text, so without the isEmpty test an empty clock text would make a
    // slot due. The "0:00" case does not look at hora and leaves the ten-minute test to
    // ehMarcaDoRelogio.
    return horarios == QLatin1String("0:00") || (!hora.isEmpty() && horarios.contains(hora));
}

QList<SlotAgendado> leAgendadorTarefa()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT idAgendadorTarefa, URL, Horarios FROM agendadorTarefa"
                                          " WHERE idAgendadorTarefa BETWEEN 0 AND ? ORDER BY idAgendadorTarefa"),
                           {kSlotsAgendador - 1});
    QList<SlotAgendado> lidos;
    while (q.next())
        lidos << SlotAgendado{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return lidos;
}

void executaTarefa(const QString& texto, QWidget* janela)
{
    switch (tipoDaTarefa(texto)) {
    case TipoTarefa::Vazia:
        return;
    case TipoTarefa::Subtarefa:
        executaSubtarefa(texto.left(1), janela);
        return;
    case TipoTarefa::ConectorProdutos:
        executaConectorProdutos(texto);
        return;
    case TipoTarefa::ConectorPrecos:
        executaConectorPrecos(texto);
        return;
    case TipoTarefa::Comando:
        ExecCmd(texto);
        return;
    }
}

} // namespace faunora
