#pragma once
// The clinic's work on single rows of the item ledger (VACINAS) by their key: the row the item list
// has current (which its editor and notice dialog work on), notices recorded and undone, the
// editor's changes, billing on a payment guide, and the store's report of received items.
#include <QDate>
#include <QString>
#include <QVector>

namespace faunora {

// The item list's current row; 0 when it has none.
void setCurrentClinicItem(qint64 key);
qint64 currentClinicItem();

// Records how the client was told ("SMS MANUAL", "TELEFONE", "PESSOALMENTE"), by whom (Acesso(3)) and
// when; the notice is no longer pending.
void recordNotice(qint64 key, const QString& mode);
// Undoes a notice: pending again, "CANCELADO", by whom, day and time emptied.
void cancelNotice(qint64 key);
// The editor's "Salvar": the entry day and observation, and the return day when it is a day. The
// entry day must be a day ("dd/mm/aaaa"): otherwise nothing is written and false is returned.
bool saveItemChange(qint64 key, const QString& day, const QString& observation, const QString& returnDay);
void deleteItem(qint64 key);

// Marks the row billed now by the logged user (Acesso(3)).
// False when the file has no such item any more.
bool markItemBilled(qint64 key);

// One received item of the store report.
struct ReceivedItem {
    QString day, client, description;
    double quantity = 0, value = 0, total = 0;
};
// The clinic items (no package bills) received by `store` whose entry day lies in [from, to], the
// latest billed first.
QVector<ReceivedItem> receivedItems(int store, const QDate& from, const QDate& to);

} // namespace faunora
