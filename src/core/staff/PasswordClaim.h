#pragma once
// A password belongs to one member of a staff file: the prompts know a member by password alone, so
// a password two members hold would log one in as the other.
#include <QString>

namespace faunora {

class RecordSet;
class SqlSession;

// Where a member's row is kept: the local file, the table and its key column (the program's own names;
// the key is the table's INTEGER PRIMARY KEY, so the row's rowid).
struct MemberTable {
    QString file, table, keyColumn;
};

// Gives member `key` the password hash `hash`, unless another member of the table holds it. The look
// and the write are one statement, so two computers saving the same password at once cannot both have
// it. False, with nothing written, when another member holds it or the member is not there.
bool claimPassword(SqlSession& db, const MemberTable& members, qint64 key, const QString& hash);

enum class MemberSave { Saved, PasswordInUse, MemberGone };

// Writes the pending new or edited member of a register's record set and, when `hash` is not empty,
// claims that password for the member, in one transaction; the rows are then read again as saved,
// the member current (when the record set's filter still takes it). When another member holds the password
// nothing is written and the member is pending again as before (new, or edited on its row), so the
// register keeps what was typed. MemberGone: the edited member was changed, deleted or replaced by
// another member under the same code (or left the record set's rows) on another computer since it was
// read; nothing is written and nothing is pending.
MemberSave saveMemberClaimingPassword(RecordSet& rows, const MemberTable& members, const QString& hash);

} // namespace faunora
