#pragma once
// The passes over purchases (automatic campaigns, loyalty messages) handle each item of a receipt (a
// campaign, a counted line) once, by the item's own key in a table of their own, written in the
// transaction that handles the item. Each also keeps a watermark, the receipt up to which every item
// is handled, so that its view lists only the receipts after it; the watermark is only a shortcut and
// passes a receipt with the receipt's last item, never before: a run stopped inside a receipt leaves
// the next run the receipt's other items.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace faunora {

class SqlSession;

// Runs the INSERT of an item's key; the new row's id, or nothing when the key is there already (an
// earlier run, or one running at once, handled the item: its insert waits for that transaction).
// Any other failure rises.
std::optional<QVariant> insertOnce(SqlSession& db, const QString& insert, const QVariantList& values);

enum class Watermark { Campaigns, Loyalty };

// Moves the pass's watermark up to `receipt`, never back.
void passReceipt(SqlSession& db, Watermark which, const QVariant& receipt);

// Whether items[i] is the last of its receipt in a list in receipt order.
template <class Item>
bool closesItsReceipt(const QList<Item>& items, qsizetype i)
{
    return i + 1 == items.size() || items[i + 1].idCupomFiscal.toLongLong() != items[i].idCupomFiscal.toLongLong();
}

} // namespace faunora
