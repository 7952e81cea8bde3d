/*
 * Carries a clinic item from the catalogue to a ledger row and on to the client's text messages.
 * An ItemEntry holds the chosen item with its optional return date, and a ClientCopy holds what
 * the main screen showed of the client; saveItemEntry writes the two to VACINAS, and
 * scheduleReminders builds messages from the same pair through itemReminders. The return date
 * steers both steps: without one the row gets 0 in VAC_AVISAR, "S" in VAC_AVISADO and a null
 * VAC_PROXIMA, and no message is scheduled.
 */
#include "clinic/ClinicItems.h"

#include "clinic/ClinicFiles.h"
#include "core/ProcessContext.h"
#include "core/messaging/SecondGateway.h"
#include "core/routines/TextUtilities.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace faunora {

QVector<CatalogueItem> clinicCatalogue()
{
    LocalDb db(QStringLiteral("PRODUTOS"));
    QSqlQuery q = db.query(QStringLiteral("SELECT PR_COD, PR_NOME, PR_PRECO, PR_PREC2 FROM PRCADAST "
                                          "WHERE PR_NOME LIKE 'VT%' ORDER BY PR_NOME"));
    QVector<CatalogueItem> items;
    while (q.next())
        items.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
    return items;
}

int findCatalogueItem(const QVector<CatalogueItem>& items, const QString& typed, int current)
{
    // The scan follows the list's order, so among several matches the earliest wins. An empty
    // typed text matches the first item, because every name begins with it; `current` comes back
    // only when nothing matches or the list is empty.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].name.startsWith(typed, Qt::CaseInsensitive))
            return i;
    return current;
}

ClientCopy clientOfMainScreen()
{
    ClientCopy copy;
    QWidget* main = findOpenScreen(QStringLiteral("Vet_Geral"));
    if (!main)
        return copy;
    // The boxes are found by object name at run time, so renaming one on the main screen still
    // compiles and just leaves that part of the copy empty.
    auto text = [main](const char* name) {
        auto* box = main->findChild<QLineEdit*>(QString::fromLatin1(name));
        return box ? box->text() : QString();
    };
    // The values fill ClientCopy by position: name, cpf, ddd, mobile, petName. Reordering the
    // struct's fields would silently mix them up.
    return {text("txt_CL(1)"), text("txt_CL(2)"), text("txt_CL(6)"), text("txt_CL(7)"), text("txt_PET(1)")};
}

qint64 saveItemEntry(const ItemEntry& entry, const ClientCopy& client)
{
    const bool due = entry.returnDate.has_value();
    // One clock reading serves both VAC_DATA and VAC_HORA, so an entry made at midnight can't pair
    // one day's date with the next day's hour.
    const QDateTime now = Agora();
    LocalDb db(kClinicHistory);
    // Values are bound by position. VAC_FATURADO and VAC_PAGO are literal zeros in the statement
    // and have no value in the list, so a new column needs its place in the names, the marks and
    // the values alike. The total is worked out here: 3 at 40.00 stores 120.00. An empty
    // observation is stored as one blank.
    return db
        .lastInsertId(
            QStringLiteral("INSERT INTO VACINAS (PET_CODIGO, VAC_DATA, VAC_HORA, VAC_AVISAR, VAC_DESCRICAO, VAC_CODIGO, "
                           "VAC_VALOR, VAC_QTD, VAC_TOTAL, VAC_FATURADO, VAC_PROXIMA, VAC_OBS, VAC_USUARIO, VAC_AVISADO, "
                           "VAC_PAGO, CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, ?, ?, ?)"),
            {entry.pet, now.date().toString(Qt::ISODate), now.time().toString(QStringLiteral("HH:mm:ss")), int(due),
             entry.item.name, entry.item.code, entry.value, entry.quantity, entry.quantity * entry.value,
             due ? QVariant(entry.returnDate->toString(Qt::ISODate)) : QVariant(),
             entry.observation.isEmpty() ? QStringLiteral(" ") : entry.observation, Acesso[3].toString(),
             due ? QStringLiteral("N") : QStringLiteral("S"), client.name, client.cpf, client.ddd + client.mobile})
        .toLongLong();
}

std::optional<int> otherInterval(const QString& answer)
{
    bool ok = false;
    const int days = answer.trimmed().toInt(&ok);
    // A text that is no whole number, such as "10,5" or an empty answer, leaves `ok` false; "3650"
    // passes and "3651" does not.
    if (!ok || days < 1 || days > 3650)
        return std::nullopt;
    return days;
}

QString storePhoneLabel(const QString& command)
{
    // An empty command gives a null character, which sorts below "1" and so takes the same way out
    // as a letter.
    const QChar first = command.isEmpty() ? QChar() : command.at(0);
    if (first < QLatin1Char('1') || first > QLatin1Char('9'))
        return QString();
    const QString phone = setting(QStringLiteral("CLINIC_PHONE_") + first);
    return phone.isEmpty() ? QString() : QStringLiteral("FAU NORA ") + phone;
}

QVector<Reminder> itemReminders(const QString& itemName, const QString& petName, const QDate& returnDate,
                                const QString& storeLabel)
{
    const QString head = QStringLiteral("FAUNORA INFORMA - ");
    const QString tail = storeLabel + QStringLiteral(" - FAUNORA - Onde o carinho tem casa");
    if (itemName.left(6) != QLatin1String("VT VAC")) {
        return {{returnDate.addDays(-1), head + petName + QStringLiteral(" tem retorno com a Dra. amanha.")
                                             + QStringLiteral("Agende horario pelo fone ") + tail}};
    }
    // The vaccine's name is the word after the prefix.
    QString vaccine = itemName.mid(7);
    // "VT VAC RAIVA 10ML" leaves "RAIVA 10ML" after seven characters, and the cut at the first
    // blank gives "RAIVA"; a name of one word has no blank and is taken whole.
    const qsizetype blank = vaccine.indexOf(QLatin1Char(' '));
    vaccine = trimBlanks(blank < 0 ? vaccine : vaccine.left(blank)).toUpper();
    const QString about = head + QStringLiteral("a vacina ") + vaccine + QStringLiteral(" da ") + petName;
    // A return on 15/03 gives one message for 08/03 and one for 14/03.
    return {{returnDate.addDays(-7), about + QStringLiteral(" vence semana que vem. Agende horario pelo fone ") + tail},
            {returnDate.addDays(-1), about + QStringLiteral(" vence amanha. Agende horario pelo fone ") + tail}};
}

void scheduleReminders(const ItemEntry& entry, const ClientCopy& client, const QString& storeLabel)
{
    if (!entry.returnDate || trimBlanks(client.mobile).isEmpty())
        return;
    // The gateway's answers are not shown and do not undo the entry.
    for (const Reminder& r : itemReminders(entry.item.name, client.petName, *entry.returnDate, storeLabel))
        (void)EnviaSMSAgendado(client.ddd + client.mobile, r.text, r.day, QStringLiteral("10:00"), QStringLiteral("1"), true);
}

} // namespace faunora
