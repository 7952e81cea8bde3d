#include "core/staff/StaffAdmin.h"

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

const QString kFile = QStringLiteral("PONTO_2008");
constexpr int kNameLimit = 200; // the register's name box

QString checkedName(const QString& typed)
{
    const QString nome = typed.simplified();
    if (nome.isEmpty())
        throw RefusedInput(QStringLiteral("Informe o nome do funcionário."));
    if (nome.size() > kNameLimit)
        throw RefusedInput(QStringLiteral("O nome do funcionário tem mais de %1 caracteres.").arg(kNameLimit));
    return nome;
}

void refuseUnlessOk(PasswordVerdict verdict)
{
    switch (verdict) {
    case PasswordVerdict::Ok: return;
    case PasswordVerdict::Mismatch: throw RefusedInput(QStringLiteral("As senhas digitadas não conferem."));
    case PasswordVerdict::TooShort: throw RefusedInput(QStringLiteral("A senha deve ter de 4 a 6 caracteres."));
    case PasswordVerdict::InUse:
        throw RefusedInput(QStringLiteral("Esta senha já é usada por outro funcionário. Escolha outra senha."));
    }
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

int addStaffWithEveryFlag(const QString& nome, const QString& senha, const QString& confirmacao)
{
    const QString name = checkedName(nome);
    if (senha.isEmpty() && confirmacao.isEmpty())
        refuseUnlessOk(PasswordVerdict::TooShort); // a member nobody can log in as is no manager
    LocalDb db(kFile);
    Transaction t(db);
    const PasswordChoice choice = choosePassword(senha, confirmacao, QVariant());
    refuseUnlessOk(choice.verdict);
    // The file gives the code (the highest plus 1) inside the insert itself.
    const int codFunc = db.lastInsertId(QStringLiteral("INSERT INTO FUNCIONARIOS (NOME_FUNC, SENHA, STATUS, DATA_PRIMEIRO_DIA)"
                                                       " VALUES (?, ?, 'T', ?)"),
                                        {name, choice.hash, Hoje().toString(Qt::ISODate)})
                            .toInt();
    grantEveryFlag(db, codFunc);
    GravaLog(QStringLiteral("FUNCIONARIO %1 - %2 INCLUIDO PELO FAUNORA-ADMIN COM TODOS OS ACESSOS")
                 .arg(codFunc, 3, 10, QLatin1Char('0'))
                 .arg(name),
             QStringLiteral("faunora-admin - add-staff"));
    t.commit();
    return codFunc;
}

} // namespace faunora
