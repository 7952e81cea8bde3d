#include "platform/Outage.h"

#include "platform/DbError.h"
#include "platform/Failure.h"
#include "platform/MsgBox.h"

#include <QRegularExpression>
#include <atomic>

namespace faunora {

namespace {

const QString kOutageTitle = QStringLiteral("Servidor central");
const QString kFailureTitle = QStringLiteral("Operação não concluída");

// Set when an outage's notice was shown; cleared when the server is reached again. Connections may be
// made on a worker thread.
std::atomic<bool> g_outageNoticeShown{false};
// Connections made to the central server in this run.
std::atomic<quint64> g_reachedCount{0};
// A tick's failure other than an outage has its notice open: the next ticks only log.
bool g_tickNoticeOpen = false;

enum class FailureKind { Outage, Busy, Refused, LocalFile, Other };

FailureKind kindOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        if (e.serverUnreachable())
            return FailureKind::Outage;
        if (e.localFile())
            return FailureKind::LocalFile;
        return e.lockWaitRanOut() ? FailureKind::Busy : FailureKind::Refused;
    } catch (...) {
    }
    return FailureKind::Other;
}

// The cause in words, before the server's text.
QString causeInWords(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Outage: return QStringLiteral("O servidor central não respondeu.");
    case FailureKind::Busy: return QStringLiteral("O servidor central está ocupado.");
    case FailureKind::Refused: return QStringLiteral("O banco de dados recusou a operação.");
    default: return QStringLiteral("A operação não pôde ser concluída.");
    }
}

// The message's first lines: the cause in words, then the failure's text. A local file's text is its
// own heading: it names the file and the cause, and no server was involved.
QString causeAndText(FailureKind kind, const QString& text)
{
    return kind == FailureKind::LocalFile ? text : causeInWords(kind) + u'\n' + text;
}

// An outage or a busy server passes by itself; a refusal asks for a change first.
bool passesByItself(FailureKind kind) { return kind == FailureKind::Outage || kind == FailureKind::Busy; }
QString titleOf(FailureKind kind) { return passesByItself(kind) ? kOutageTitle : kFailureTitle; }

} // namespace

bool isServerOutage(const std::exception_ptr& failure) { return kindOf(failure) == FailureKind::Outage; }

bool mayHaveRun(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        return e.mayHaveRun();
    } catch (...) {
    }
    return false;
}

namespace {

// What belongs to the computer (the path of a local socket) left out of a failure's text.
QString forStaff(QString text)
{
    static const QRegularExpression socket(QStringLiteral("\\s*(through|via)?\\s*socket\\s+'[^']*'"),
                                           QRegularExpression::CaseInsensitiveOption);
    return text.replace(socket, QString()).trimmed();
}

} // namespace

QString failureTextForStaff(const std::exception_ptr& failure) { return forStaff(failureText(failure)); }

QString failureCauseForStaff(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        return forStaff(e.cause());
    } catch (...) {
    }
    return failureTextForStaff(failure);
}

void runTick(const QString& what, const std::function<void()>& work, QTimer* timer)
{
    const bool wasRunning = timer && timer->isActive();
    std::exception_ptr failure;
    try {
        work();
        return;
    } catch (...) {
        failure = std::current_exception();
        if (!isServerOutage(failure) && failuresEndRun())
            throw;
    }
    // The tick stopped its timer and did not get to start it again: the next tick must still come.
    if (wasRunning && !timer->isActive())
        timer->start();
    reportFailedTick(what, failure);
}

void runScheduledTask(const QString& what, const std::function<void()>& work)
{
    std::exception_ptr failure;
    {
        TaskFailureScope windows; // a failure of a window the task shows is the task's too
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            failure = windows.take();
    }
    if (!failure)
        return;
    if (isServerOutage(failure)) {
        reportFailedTick(what, failure);
        return;
    }
    // Nobody watches a scheduler: the log is where its failures are read.
    const QString text = failureText(failure).replace(u'\n', u' ');
    writeRunLog(QStringLiteral("[Erro] %1: %2").arg(what, text));
}

void reportFailedTick(const QString& what, const std::exception_ptr& failure)
{
    const FailureKind kind = kindOf(failure);
    const QString text = failureTextForStaff(failure);
    writeRunLog(kind == FailureKind::Outage
                    ? QStringLiteral("%1: tentativa sem resposta do servidor central: %2").arg(what, text)
                    : QStringLiteral("%1: falha na atualização automática: %2").arg(what, text));
    // A customer at a touch screen has nothing to do about a background refresh: the log has it.
    if (touchScreenBoxes() || (kind == FailureKind::Outage ? g_outageNoticeShown.exchange(true) : g_tickNoticeOpen))
        return;
    if (kind != FailureKind::Outage)
        g_tickNoticeOpen = true;
    MsgBoxNotice(QStringLiteral("%1\n\nA tela continua aberta e as atualizações automáticas tentam de novo "
                                "sozinhas.")
                     .arg(causeAndText(kind, text)),
                 vbExclamation, titleOf(kind),
                 [kind] {
                     if (kind != FailureKind::Outage)
                         g_tickNoticeOpen = false;
                 });
}

void reportFailedAction(const std::exception_ptr& failure)
{
    const FailureKind kind = kindOf(failure);
    const QString text = failureTextForStaff(failure);
    writeRunLog(QStringLiteral("Ação não concluída: %1").arg(text));
    // A customer at a touch screen reads no technical text: it stays in the log.
    if (touchScreenBoxes()) {
        MsgBox(QStringLiteral("Não foi possível concluir agora. Por favor, tente de novo em instantes."), vbExclamation,
               QStringLiteral("Aguarde"));
        return;
    }
    // What the server may have written before its answer was lost is looked at before it is done again.
    const QString after = mayHaveRun(failure)    ? QStringLiteral("A tela continua aberta: antes de tentar de novo, confira "
                                                                  "se o que foi feito ficou gravado.")
                          : passesByItself(kind) ? QStringLiteral("A tela continua aberta: tente de novo em instantes.")
                                                 : QStringLiteral("A tela continua aberta: corrija o que for preciso e tente de novo.");
    MsgBox(QStringLiteral("%1\n\n%2").arg(causeAndText(kind, text), after), vbExclamation, titleOf(kind));
}

void noteCentralServerReached()
{
    g_outageNoticeShown.store(false);
    ++g_reachedCount;
}

quint64 centralServerReachedCount() { return g_reachedCount.load(); }

} // namespace faunora
