#pragma once
// The price look-up of the kiosk's box and of the store's price-check window: a scanned or typed
// text becomes one product with its price, loyalty price and today's promotion for the store, handed
// to the price display in Parametro slots 0 to 10. Callable without a window.
#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace faunora {

enum class LookupSource {
    Kiosk,      // the kiosk's box: barcodes only
    PriceCheck, // the price-check window: barcodes and ERP codes
};

// Runs the look-up of a box's text (as typed). A text of blanks does nothing and returns false;
// otherwise slots 0 to 10 are emptied and filled, and the result says whether a product was found.
bool ConsultaPrecoTotem(const QString& typed, LookupSource source);

// What Enter in either window's box does: a box of blanks keeps its blanks; otherwise the look-up
// runs, the box is emptied and a found product is shown on the price display over `owner`.
void lookUpAndShow(QLineEdit* box, LookupSource source, QWidget* owner);

// Today's promotion of the product for the kiosk's store into slots 4 to 7 (type, ARG1 to ARG3);
// returns whether there was one. Without one the slots keep what they held.
bool promocaoDoDia(const QVariant& codigo);

} // namespace faunora
