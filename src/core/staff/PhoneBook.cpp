/*
 * Reads and writes the ListaTelefonica table for the phone book window. Additions go straight in
 * as an INSERT, while changes go through the caller's record set so that a row altered elsewhere
 * is detected; both pass through upperCased.
 */
#include "core/staff/PhoneBook.h"
#include "core/staff/StaffFile.h"

#include "platform/LocalDb.h"
#include "platform/RecordSet.h"

namespace faunora {

namespace {
const QString kPhoneBookTable = QStringLiteral("ListaTelefonica");
} // namespace

const QStringList& phoneBookColumns()
{
    static const QStringList columns{QStringLiteral("Nome"),  QStringLiteral("Empresa"), QStringLiteral("Fone1"),
                                     QStringLiteral("Fone2"), QStringLiteral("Fone3"),   QStringLiteral("email")};
    return columns;
}

std::unique_ptr<RecordSet> openPhoneBook(const QString& search)
{
    if (search.isEmpty())
        return std::make_unique<RecordSet>(kStaffFile, kPhoneBookTable, QString(), QStringLiteral("Nome, ID"));
    // The backslash is declared as the LIKE escape so that a typed % or _ can match itself. ID
    // breaks ties between equal names, keeping their order stable.
    return std::make_unique<RecordSet>(kStaffFile, kPhoneBookTable, QStringLiteral("Nome LIKE ? ESCAPE '\\'"),
                                       QStringLiteral("Nome, ID"), QVariantList{likeContains(search)});
}

namespace {
QVariantList upperCased(const PhoneContact& c)
{
    // The order must match phoneBookColumns and the column list of the INSERT, because the values
    // are bound by position.
    return {c.nome.toUpper(), c.empresa.toUpper(), c.fone1.toUpper(), c.fone2.toUpper(), c.fone3.toUpper(), c.email.toUpper()};
}
} // namespace

qint64 addPhoneContact(const PhoneContact& contact)
{
    LocalDb db(kStaffFile);
    return db.lastInsertId(QStringLiteral("INSERT INTO ListaTelefonica (Nome, Empresa, Fone1, Fone2, Fone3, email) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                           upperCased(contact))
        .toLongLong();
}

void changePhoneContact(RecordSet& shown, const PhoneContact& contact)
{
    const QVariantList values = upperCased(contact);
    shown.edit();
    for (int i = 0; i < values.size(); ++i)
        shown.setValue(phoneBookColumns()[i], values[i]);
    // Nothing reaches the file before this call, which is also where RowChanged comes from.
    shown.update();
}

bool phoneContactExists(qint64 id)
{
    LocalDb db(kStaffFile);
    return db.scalar(QStringLiteral("SELECT 1 FROM ListaTelefonica WHERE ID = ?"), {id}).isValid();
}

} // namespace faunora
