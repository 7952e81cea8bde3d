#pragma once
// Rules of the staff register and the own-password window: passwords (4 to 6 characters, unique among
// all members ignoring case), member codes, trial-contract ends, the register's save checks.
#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

namespace faunora {

enum class PasswordVerdict { Ok, Mismatch, TooShort, InUse };

struct PasswordChoice {
    PasswordVerdict verdict;
    QString hash; // the hash to store when Ok; empty for an empty password
};

// Checks a password typed twice for member `codFunc` (any member when invalid): the two must be
// equal; an empty password passes with an empty hash (the caller decides whether that is allowed);
// otherwise 4 to 6 characters and no other member with the same password in any letter case.
PasswordChoice choosePassword(const QString& password, const QString& confirmation, const QVariant& codFunc);
// What the register and the own-password window say of a password refused there (another member's
// included: which member holds it is never told).
QString passwordRefusedText();

// The code of a new member: the highest code of the whole table plus 1 (1 for an empty table).
int nextStaffCode();

// The ends of the two trial contracts: 45 and 90 days after the date of employment.
struct ContractEnds {
    QDate first, second;
};
ContractEnds contractEnds(const QDate& registered);

// A date typed as the screens show them ("dd/MM/yyyy", also "dd/MM/yy" or ISO); invalid when it is
// no date (a time alone is no date).
QDate parseTypedDate(const QString& text);
QString shortDate(const QDate& date); // "dd/MM/yyyy"

// The register's boxes (txtFields(n)) and the FUNCIONARIOS column each shows. Box 27 (SENHA) is
// not listed: the password is never shown and only written as a hash.
enum class FieldKind { Text, Lines, Date, Money, Integer };
struct StaffField {
    int box;
    const char* column;
    FieldKind kind;
    int limit; // 0: no limit
};
const QList<StaffField>& staffFields();
const StaffField* staffField(int box);

// A column's value as its box shows it, and a box's text as the column's value (an invalid
// QVariant when the text is no value of the column's kind; a null one for an empty box).
QString boxText(const StaffField& field, const QVariant& value);
QVariant boxValue(const StaffField& field, const QString& text, bool* ok);

// The register's boxes by number (txtFields(n)) as typed, for the save checks.
struct StaffEntry {
    QMap<int, QString> boxes;
    QString senha, confirmacao; // boxes 27 and 99
};

struct SaveCheck {
    bool ok = true;
    int focusBox = -1;   // the box the cursor goes to; -1 leaves it
    QString message;     // shown under "Cadastro de Funcionario" when not empty
    QString passwordHash;
    bool passwordTyped = false;
};

// The save checks of the register, in order; the first that fails decides.
SaveCheck checkStaffEntry(const StaffEntry& entry, const QVariant& codFunc);

} // namespace faunora
