#pragma once
// The product picker's search and line arithmetic, callable without a window.
#include <QString>
#include <QStringList>
#include <QVector>

namespace faunora {

// Active products (unit not "IN") whose description starts with the text, by description; seven
// cells each: code, description, barcode, price "0,00", model, department, group.
QVector<QStringList> searchPickerProducts(const QString& start);

// A line for the target list: code, quantity, description, unit price, line total, item number, "+",
// "-", "APAGAR". False (and nothing made) when the quantity or the price is no number.
bool makePickerLine(const QStringList& product, const QString& quantity, int item, QStringList* line,
                    double* lineTotal);

} // namespace faunora
