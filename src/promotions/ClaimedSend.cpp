#include "promotions/ClaimedSend.h"

#include "core/ProcessContext.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"

namespace faunora {

namespace {

SendOutcome outcomeOf(const SendResult& sent, const QString& what)
{
    if (sent)
        return SendOutcome::Sent;
    return settleFailedSend(sent, what) == FailedSend::NotTaken ? SendOutcome::NotTaken : SendOutcome::MayHaveGone;
}

QString outcomeInWords(SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Sent:
        return QStringLiteral("entregue ao gateway");
    case SendOutcome::NotTaken:
        return QStringLiteral("recusada pelo gateway");
    case SendOutcome::MayHaveGone:
        break;
    }
    return QStringLiteral("não confirmada");
}

const std::function<void(SqlSession&)>& writeOf(const ClaimWrites& writes, SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Sent:
        return writes.sent;
    case SendOutcome::NotTaken:
        return writes.notTaken;
    case SendOutcome::MayHaveGone:
        break;
    }
    return writes.mayHaveGone;
}

} // namespace

SendOutcome settleClaimedSend(const SendResult& sent, const QString& what, const ClaimWrites& writes,
                              const QString& rowSays)
{
    const SendOutcome outcome = outcomeOf(sent, what);
    const std::function<void(SqlSession&)>& write = writeOf(writes, outcome);
    if (!write)
        return outcome;
    try {
        CentralDb db = dbClientes();
        Transaction t(db);
        write(db);
        t.commit();
    } catch (const DbError& e) {
        writeRunLog(QStringLiteral("%1: %2, mas isso não pôde ser gravado (%3); %4.")
                        .arg(what, outcomeInWords(outcome), e.text().trimmed(), rowSays));
        throw;
    }
    return outcome;
}

} // namespace faunora
