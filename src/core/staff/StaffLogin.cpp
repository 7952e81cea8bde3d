// The password prompt's answer and the pending-message reader.
#include "core/staff/AccessCodes.h"
#include "core/staff/StaffFile.h"
#include "core/ProcessContext.h"
#include "core/staff/StaffMessages.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"

#include <QSqlQuery>

namespace faunora {

namespace {


// Writes only the grant and the message. Slots 3 and 4 keep their content, so each refusal that
// names no member must set them itself.
void answer(bool granted, const QString& message)
{
    Acesso[1] = granted;
    Acesso[2] = message;
}

void identify(const QVariant& code, const QString& name)
{
    Acesso[3] = userLabel(code, name);
    Acesso[4] = code;
}

// Flag n is column n of the member's ACESSOS row; a code without a column has no flag.
bool flagIsOn(const QSqlQuery& row, int code)
{
    // The range test comes before the column read, so code 0 never reads column 0 as a flag. A
    // null flag converts to 0 and counts as off.
    return code >= 1 && code <= kAccessFlagCount && row.value(code).toInt() != 0;
}

} // namespace

QString userLabel(const QVariant& code, const QString& name)
{
    // The name is put in last, so a "%1" inside it stays as text. Codes over three digits are not
    // cut: 1234 gives "1234 - NAME".
    return QStringLiteral("%1 - %2").arg(code.toLongLong(), 3, 10, QLatin1Char('0')).arg(name);
}

void answerPasswordPrompt(const QString& typed)
{
    if (typed.isEmpty()) {
        answerEmptyPassword();
        return;
    }
    // The typed text only ever reaches the database as the bound hash.
    const QString hash = passwordHash(kStaffFile, typed);
    LocalDb db(kStaffFile);
    // Two rows are enough to tell a shared password from a single owner.
    QSqlQuery member = db.query(QStringLiteral("SELECT COD_FUNC, NOME_FUNC FROM FUNCIONARIOS "
                                               "WHERE SENHA = ? AND STATUS IN ('T') ORDER BY rowid LIMIT 2"),
                                {hash});
    if (!member.next()) {
        answerUnknownPassword();
        return;
    }
    // Both values are copied out before the next call to next(), which leaves this row.
    const QVariant code = member.value(0);
    const QString name = member.value(1).toString();
    if (member.next()) {
        answerSharedPassword();
        return;
    }
    // Whoever typed the password is the one the log names, granted or not.
    identify(code, name);
    QSqlQuery flags = db.query(QStringLiteral("SELECT * FROM ACESSOS WHERE COD_FUNC = ?"), {code});
    // A member without a flags row is refused even when the code asked is 0, because answerRight
    // is not reached.
    if (!flags.next()) {
        answer(false, QStringLiteral("NÃO FOI DEFINIDO ACESSOS PARA ESSE FUNCIONARIO"));
        return;
    }
    if (answerRight(flagIsOn(flags, Acesso[0].toInt())))
        offerPendingMessages(code.toInt());
}

void answerEmptyPassword()
{
    // The user code becomes an invalid QVariant here, while the unknown and shared answers store
    // 0.
    answer(false, QStringLiteral("ACESSO NEGADO"));
    Acesso[3] = QStringLiteral("000");
    Acesso[4] = QVariant();
}

void answerUnknownPassword()
{
    answer(false, QStringLiteral("SENHA INCORRETA"));
    Acesso[3] = QStringLiteral(" - ");
    Acesso[4] = 0;
}

void answerSharedPassword()
{
    answer(false, QStringLiteral("ESTA SENHA PERTENCE A MAIS DE UM CADASTRO E NÃO IDENTIFICA NINGUÉM. "
                                 "PEÇA QUE ELA SEJA TROCADA NO CADASTRO."));
    Acesso[3] = QStringLiteral(" - ");
    Acesso[4] = 0;
}

bool answerRight(bool flagOn)
{
    // Code 12 with its flag off gives "ACESSO NEGADO - RESTR.12"; code 0 is granted whatever the
    // flag.
    const int asked = Acesso[0].toInt();
    const bool granted = asked == 0 || flagOn;
    answer(granted, granted ? QStringLiteral("ACESSO LIBERADO") : QStringLiteral("ACESSO NEGADO - RESTR.") + QString::number(asked));
    return granted;
}

} // namespace faunora
