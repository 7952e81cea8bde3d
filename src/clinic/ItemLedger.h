#pragma once
// The clinic's work on single rows of the item ledger (VACINAS) by their key: the row the item list
// has current (which its editor and notice dialog work on), notices recorded and undone, the
// editor's changes, billing on a payment guide, and the store's report of received items.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

class QSqlQuery;

namespace faunora {

// A ledger row as a screen shows it. The file gives a deleted newest row's key (CODIGO) to the next
// row entered, so by the time a screen writes, the key it read may name another client's item: every
// write by key also requires the row's client, pet, item and value (which nothing changes once the row
// is entered) to be as they were read, and writes nothing otherwise.
struct ShownItem {
    qint64 key = 0;
    QVariantList identity; // the values of shownItemColumns() after CODIGO, as read
};
// "CODIGO" and the columns that make the row the one shown: the client's name and CPF, the pet, the
// item's code and description, quantity, unit value and total.
const QStringList& shownItemColumns();
// The item from the values of shownItemColumns(), in their order.
ShownItem shownItemOf(const QVariantList& values);
// The same from a query's row that selects shownItemColumns() from its column `first` on.
ShownItem shownItemAt(const QSqlQuery& row, int first);
// The condition of the row shown ("CODIGO = ? AND PET_CODIGO IS ? AND ...") and its values.
QString shownItemCondition();
QVariantList shownItemValues(const ShownItem& item);
// The row of that key as the file holds it now; none when there is none.
std::optional<ShownItem> storedItem(qint64 key);
// Whether the file still holds the row as shown.
bool itemStillShown(const ShownItem& item);
// What a screen says when its row is no longer as shown: nothing was written.
QString itemGoneText();

// The item list's current row; key 0 when it has none.
void setCurrentClinicItem(const ShownItem& item);
const ShownItem& currentClinicItem();

// The writes below land only on the row as shown: false (nothing written) when it is no longer there.
// Records how the client was told ("SMS MANUAL", "TELEFONE", "PESSOALMENTE"), by whom (Acesso(3)) and
// when; the notice is no longer pending.
bool recordNotice(const ShownItem& item, const QString& mode);
// Undoes a notice: pending again, "CANCELADO", by whom, day and time emptied.
bool cancelNotice(const ShownItem& item);
// The editor's "Salvar": the entry day and observation, and the return day when it is a day. The
// entry day must be a day ("dd/mm/aaaa"): otherwise nothing is written (BadDay).
enum class ItemChange { Saved, BadDay, Gone };
ItemChange saveItemChange(const ShownItem& item, const QString& day, const QString& observation, const QString& returnDay);
bool deleteItem(const ShownItem& item);

// Marks the row billed now by the logged user (Acesso(3)).
bool markItemBilled(const ShownItem& item);

// One received item of the store report.
struct ReceivedItem {
    QString day, client, description;
    double quantity = 0, value = 0, total = 0;
};
// The clinic items (no package bills) received by `store` whose entry day lies in [from, to], the
// latest billed first.
QVector<ReceivedItem> receivedItems(int store, const QDate& from, const QDate& to);

} // namespace faunora
