#pragma once
// The summary of the clinic main screen's current pet: its items (with an order and a filter on the
// description's first letters), its weights newest first and its clinical-history text.
#include <QString>
#include <memory>

namespace faunora {

class RecordSet;

// The items list's orders, as the options "DATA", "DESCRIÇÃO" and "REPETIR EM"; `Stored` is the
// order the rows were entered in.
enum class ItemOrder { Data, Descricao, RepetirEm, Stored };

// The ORDER BY of the items list. While the filter is being typed, "DESCRIÇÃO" orders by the
// description alone (the clinic has always listed them so); otherwise equal descriptions go newest
// first.
QString itemsOrderBy(ItemOrder order, bool whileFiltering);

// The pet's items whose description begins with `filter` (typed text, matched literally, any case);
// with `pendingOnly` only those whose notice is pending.
std::unique_ptr<RecordSet> petItems(int petCode, const QString& filter, ItemOrder order, bool whileFiltering,
                                    bool pendingOnly = false);
// The pet's weight rows, newest first.
std::unique_ptr<RecordSet> petWeights(int petCode);
// The pet's clinical history as the main screen shows it, newest first; "Sem registro" when empty.
QString historyText(int petCode);

// The pet code as the main screen's code field holds it: 0 when empty or no number.
int petCodeOf(const QString& field);

} // namespace faunora
