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
    return std::make_unique<RecordSet>(kStaffFile, kPhoneBookTable, QStringLiteral("Nome LIKE ? ESCAPE '\\'"),
                                       QStringLiteral("Nome, ID"), QVariantList{likeContains(search)});
}

qint64 savePhoneContact(qint64 id, const PhoneContact& c)
{
    const QVariantList values{c.nome.toUpper(),  c.empresa.toUpper(), c.fone1.toUpper(),
                              c.fone2.toUpper(), c.fone3.toUpper(),   c.email.toUpper()};
    LocalDb db(kStaffFile);
    if (id < 0)
        return db.lastInsertId(QStringLiteral("INSERT INTO ListaTelefonica (Nome, Empresa, Fone1, Fone2, Fone3, email) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"),
                               values)
            .toLongLong();
    const int rows = db.execute(QStringLiteral("UPDATE ListaTelefonica SET Nome = ?, Empresa = ?, Fone1 = ?, Fone2 = ?, "
                                               "Fone3 = ?, email = ? WHERE ID = ?"),
                                values + QVariantList{id});
    return rows > 0 ? id : 0;
}

} // namespace faunora
