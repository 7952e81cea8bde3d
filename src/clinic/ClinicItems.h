#pragma once
// Entering a clinic item on a pet: the clinic's items of the local catalogue, the ledger row an entry
// writes, and the return reminders texted to the client through the second gateway.
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace faunora {

struct CatalogueItem {
    QString code, name;
    double retail = 0, wholesale = 0;
};

// The clinic's items (names beginning "VT") by name.
QVector<CatalogueItem> clinicCatalogue();
// The first item whose name begins with the typed text (any case, characters literal), or `current`.
int findCatalogueItem(const QVector<CatalogueItem>& items, const QString& typed, int current);

// What an entry copies of the main screen's current client and pet.
struct ClientCopy {
    QString name, cpf, ddd, mobile, petName;
};
// The copy from the open main screen (empty texts when it is not open).
ClientCopy clientOfMainScreen();

struct ItemEntry {
    int pet = 0;
    CatalogueItem item;
    double quantity = 0, value = 0;
    std::optional<QDate> returnDate; // a return is due
    QString observation;
};
// Writes the entry's ledger row; returns its key.
qint64 saveItemEntry(const ItemEntry& entry, const ClientCopy& client);

// The days of the interval "Outro": a whole number from 1 to 3650; none for anything else.
std::optional<int> otherInterval(const QString& answer);

// The store's phone label of the reminders, by the command line's first character ("1" to "9",
// FAUNORA_CLINIC_PHONE_<n>): "FAU NORA (11) 3333-0001"; empty for any other character or an unset
// phone.
QString storePhoneLabel(const QString& command);

struct Reminder {
    QDate day;
    QString text;
};
// The reminder texts of an item with a return: a vaccine ("VT VAC" and its name) gets two, a week
// and a day before the return, any other item one, the day before.
QVector<Reminder> itemReminders(const QString& itemName, const QString& petName, const QDate& returnDate,
                                const QString& storeLabel);
// Schedules the entry's reminders at 10:00 when a return is due and the client has a mobile.
void scheduleReminders(const ItemEntry& entry, const ClientCopy& client, const QString& storeLabel);

} // namespace faunora
