#include "core/staff/PasswordClaim.h"

#include "platform/LocalDb.h"
#include "platform/RecordSet.h"

namespace faunora {

bool claimPassword(SqlSession& db, const MemberTable& members, qint64 key, const QString& hash)
{
    return db.execute(QStringLiteral("UPDATE %1 SET SENHA = ? WHERE %2 = ? "
                                     "AND NOT EXISTS (SELECT 1 FROM %1 WHERE SENHA = ? AND %2 <> ?)")
                          .arg(members.table, members.keyColumn),
                      {hash, key, hash, key})
        == 1;
}

MemberSave saveMemberClaimingPassword(RecordSet& rows, const MemberTable& members, const QString& hash)
{
    const bool adding = rows.editMode() == RecordSet::EditMode::AddNew;
    MemberSave outcome = MemberSave::Saved;
    qint64 key = -1;
    {
        LocalDb db(members.file);
        Transaction t(db);
        // The row is written first: that write holds the file against other computers' writes until
        // the transaction ends.
        try {
            key = rows.update();
        } catch (const RowChanged&) {
            return MemberSave::MemberGone; // rolled back; the rows were read again, nothing is pending
        }
        if (hash.isEmpty()) {
            t.commit();
            return MemberSave::Saved;
        }
        if (claimPassword(db, members, key, hash)) {
            t.commit();
            // The password went in after update() read the rows: read them again, or the next edit or
            // delete of this member would find it changed. The member stays current.
            rows.refresh();
            return MemberSave::Saved;
        }
        const bool there = db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(members.table, members.keyColumn), {key})
                               .isValid();
        outcome = there ? MemberSave::PasswordInUse : MemberSave::MemberGone;
    } // rolled back
    rows.refresh();
    if (adding) {
        rows.addNew();
    } else if (outcome == MemberSave::PasswordInUse) {
        if (!rows.findFirst([key](const RecordSet& r) { return r.rowId() == key; }))
            return MemberSave::MemberGone;
        rows.edit();
    }
    return outcome;
}

} // namespace faunora
