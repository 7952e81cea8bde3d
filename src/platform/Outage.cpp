#include "platform/Outage.h"

#include "platform/DbError.h"
#include "platform/MsgBox.h"

#include <atomic>
#include <optional>

namespace faunora {

namespace {

const QString kTitle = QStringLiteral("Servidor central");

// Set when an outage's notice was shown; cleared when the server is reached again. Connections may be
// made on a worker thread.
std::atomic<bool> g_noticeShown{false};

std::optional<QString> outageText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        if (e.serverUnreachable())
            return e.text();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

bool isServerOutage(const std::exception_ptr& failure) { return outageText(failure).has_value(); }

void runTick(const QString& what, const std::function<void()>& work, QTimer* timer)
{
    const bool wasRunning = timer && timer->isActive();
    std::optional<QString> failure;
    try {
        work();
        return;
    } catch (...) {
        failure = outageText(std::current_exception());
        if (!failure)
            throw;
    }
    // The tick stopped its timer and did not get to start it again: the next tick must still come.
    if (wasRunning && !timer->isActive())
        timer->start();
    reportFailedTick(what, *failure);
}

void reportFailedTick(const QString& what, const QString& text)
{
    writeRunLog(QStringLiteral("%1: tentativa sem resposta do servidor central: %2").arg(what, text));
    if (g_noticeShown.exchange(true))
        return;
    MsgBox(QStringLiteral("O servidor central não respondeu: %1\n\nA tela continua aberta e as atualizações "
                          "automáticas tentam de novo sozinhas.")
               .arg(text),
           vbExclamation, kTitle);
}

void reportFailedAction(const QString& text)
{
    MsgBox(QStringLiteral("%1\n\nO servidor central não respondeu. A tela continua aberta: tente de novo em "
                          "instantes.")
               .arg(text),
           vbExclamation, kTitle);
}

void noteCentralServerReached() { g_noticeShown.store(false); }

} // namespace faunora
