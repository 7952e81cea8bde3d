#include "clinic/VetRegister.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicLogin.h"
#include "core/screens/RefusedInput.h"
#include "core/staff/StaffAdmin.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/RecordSet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace faunora {

const MemberTable kClinicMembers{kClinicRecords, QStringLiteral("CADASTRO_VET"), QStringLiteral("CODIGO")};

QString vetPasswordInUseText()
{
    return QStringLiteral("Senha já utilizada por outro membro da clínica. Digite outra senha.");
}

int nextVetCode()
{
    LocalDb db(kClinicRecords);
    return db.scalar(QStringLiteral("SELECT MAX(CODIGO) AS NOVO_CODIGO FROM CADASTRO_VET")).toInt() + 1;
}

bool passwordHashInUse(const QString& hash, int ownCode)
{
    LocalDb db(kClinicRecords);
    return db.scalar(QStringLiteral("SELECT 1 FROM CADASTRO_VET WHERE SENHA = ? AND CODIGO <> ? LIMIT 1"), {hash, ownCode})
        .isValid();
}

void deleteVetMember(RecordSet& members)
{
    const int code = members.value(QStringLiteral("CODIGO")).toInt();
    LocalDb db(kClinicRecords);
    Transaction t(db);
    members.deleteCurrent();
    db.execute(QStringLiteral("DELETE FROM ACESSOS WHERE COD_FUNC = ?"), {code});
    t.commit();
}

std::optional<ClinicRights> loadClinicRights(int code)
{
    LocalDb db(kClinicRecords);
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ACESSOS WHERE COD_FUNC = ?"), {code});
    if (!q.next())
        return std::nullopt;
    ClinicRights rights{};
    for (int n = 1; n <= int(rights.size()); ++n)
        rights[size_t(n - 1)] = q.value(n).toInt() != 0;
    return rights;
}

void ensureClinicRightsRow(int code)
{
    LocalDb db(kClinicRecords);
    db.execute(QStringLiteral("INSERT OR IGNORE INTO ACESSOS (COD_FUNC) VALUES (?)"), {code});
}

// The flags are addressed by position: their column names are read from the table itself.
bool saveClinicRights(int code, const ClinicRights& rights)
{
    LocalDb db(kClinicRecords);
    const QSqlRecord columns = db.query(QStringLiteral("SELECT * FROM ACESSOS LIMIT 0")).record();
    QStringList sets;
    QVariantList values;
    for (int n = 1; n <= int(rights.size()); ++n) {
        sets << QStringLiteral("\"%1\" = ?").arg(columns.fieldName(n));
        values << int(rights[size_t(n - 1)]);
    }
    values << code;
    return db.execute(QStringLiteral("UPDATE ACESSOS SET %1 WHERE COD_FUNC = ?").arg(sets.join(QStringLiteral(", "))), values)
        > 0;
}

// The rights are written first: that write holds the file against other computers' writes until the
// member is found as read, or the write is undone.
RightsSave saveRightsOfMember(const RecordSet& members, const ClinicRights& rights)
{
    LocalDb db(kClinicRecords);
    Transaction t(db);
    const bool saved = saveClinicRights(members.value(QStringLiteral("CODIGO")).toInt(), rights);
    if (!members.currentAsRead())
        return RightsSave::MemberChanged;
    if (!saved)
        return RightsSave::NoRightsRow;
    t.commit();
    return RightsSave::Saved;
}

int addVetWithEveryRight(const QString& nome, const QString& senha, const QString& confirmacao)
{
    const QString name = checkedMemberName(nome, 0);
    checkTypedPassword(senha, confirmacao, 1, kVetPasswordLimit);
    // Hashed before the transaction: the first use of a file writes its salt row.
    const QString hash = clinicPasswordHash(senha);
    LocalDb db(kClinicRecords);
    Transaction t(db);
    // The prompt names the member by nickname; the register dates as its box shows them. The password
    // is claimed for the new member right after the insert.
    const QString nickname = name.section(QLatin1Char(' '), 0, 0).left(kVetNicknameLimit);
    const int code = db.lastInsertId(QStringLiteral("INSERT INTO CADASTRO_VET (NOME, ATIVO, APELIDO, DATA_CADASTRO)"
                                                    " VALUES (?, 'S', ?, ?)"),
                                     {name, nickname, Hoje().toString(QStringLiteral("dd/MM/yyyy"))})
                         .toInt();
    if (!claimPassword(db, kClinicMembers, code, hash))
        throw RefusedInput(vetPasswordInUseText());
    ensureClinicRightsRow(code);
    ClinicRights every;
    every.fill(true);
    saveClinicRights(code, every);
    t.commit();
    return code;
}

} // namespace faunora
