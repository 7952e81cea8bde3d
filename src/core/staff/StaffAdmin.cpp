#include "core/staff/StaffAdmin.h"
#include "core/staff/StaffFile.h"

#include "core/screens/RefusedInput.h"
#include "core/staff/AccessCodes.h"
#include "core/staff/GravaLog.h"
#include "core/staff/StaffRules.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace faunora {

namespace {

constexpr int kNameLimit = 200; // the register's name box
constexpr int kShortestPassword = 4, kLongestPassword = 6;

QString passwordLengthRule(int shortest, int longest)
{
    return QStringLiteral("A senha deve ter de %1 a %2 caracteres.").arg(qMax(shortest, 1)).arg(longest);
}

void refuseUnlessOk(PasswordVerdict verdict)
{
    if (verdict == PasswordVerdict::InUse)
        throw RefusedInput(QStringLiteral("Esta senha já é usada por outro funcionário. Escolha outra senha."));
    if (verdict != PasswordVerdict::Ok) // the length and the confirmation were checked before
        throw RefusedInput(passwordLengthRule(kShortestPassword, kLongestPassword));
}

void grantEveryFlag(LocalDb& db, int codFunc)
{
    // The flags are the columns after the code, by position.
    const QSqlRecord columns = db.query(QStringLiteral("SELECT * FROM ACESSOS LIMIT 0")).record();
    QStringList sets;
    for (int n = 1; n <= kAccessFlagCount && n < columns.count(); ++n)
        sets << QStringLiteral("\"%1\" = 1").arg(columns.fieldName(n));
    db.execute(QStringLiteral("INSERT INTO ACESSOS (COD_FUNC) VALUES (?)"), {codFunc});
    db.execute(QStringLiteral("UPDATE ACESSOS SET %1 WHERE COD_FUNC = ?").arg(sets.join(QStringLiteral(", "))), {codFunc});
}

} // namespace

QString checkedMemberName(const QString& typed, int limit)
{
    const QString nome = typed.simplified();
    if (nome.isEmpty())
        throw RefusedInput(QStringLiteral("Informe o nome do funcionário."));
    if (limit > 0 && nome.size() > limit)
        throw RefusedInput(QStringLiteral("O nome do funcionário tem mais de %1 caracteres.").arg(limit));
    return nome;
}

void checkTypedPassword(const QString& senha, const QString& confirmacao, int shortest, int longest)
{
    if (senha != confirmacao)
        throw RefusedInput(QStringLiteral("As senhas digitadas não conferem."));
    if (senha.size() < qMax(shortest, 1) || senha.size() > longest)
        throw RefusedInput(passwordLengthRule(shortest, longest));
}

int addStaffWithEveryFlag(const QString& nome, const QString& senha, const QString& confirmacao)
{
    const QString name = checkedMemberName(nome, kNameLimit);
    checkTypedPassword(senha, confirmacao, kShortestPassword, kLongestPassword);
    // Hashed before the transaction: the first use of a file writes its salt row.
    const PasswordChoice choice = choosePassword(senha, confirmacao, QVariant());
    refuseUnlessOk(choice.verdict);
    LocalDb db(kStaffFile);
    Transaction t(db);
    // The file gives the code (the highest plus 1) inside the insert itself; the password is claimed
    // for the new member right after, under the hold on the file that the insert took.
    const int codFunc = db.lastInsertId(QStringLiteral("INSERT INTO FUNCIONARIOS (NOME_FUNC, SENHA, STATUS, DATA_PRIMEIRO_DIA)"
                                                       " VALUES (?, '', 'T', ?)"),
                                        {name, Hoje().toString(Qt::ISODate)})
                            .toInt();
    if (!claimPassword(db, kStaffMembers, codFunc, choice.hash))
        refuseUnlessOk(PasswordVerdict::InUse);
    grantEveryFlag(db, codFunc);
    GravaLog(QStringLiteral("FUNCIONARIO %1 - %2 INCLUIDO PELO FAUNORA-ADMIN COM TODOS OS ACESSOS")
                 .arg(codFunc, 3, 10, QLatin1Char('0'))
                 .arg(name),
             QStringLiteral("faunora-admin - add-staff"));
    t.commit();
    return codFunc;
}

} // namespace faunora
