#pragma once
// Values checked against their columns before they are written, so that a screen or an import names
// the field that does not fit ("Altura: valor acima do limite"), writes nothing and keeps what was
// typed, instead of meeting the server's refusal halfway through its writes.
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora {

class SqlSession;

// A value headed for a column, with the field's name as the screen or the sheet shows it.
struct FieldValue {
    QString column;
    QVariant value;
    QString name;
};

// Why the first value that does not fit its column of `table` does not fit, naming its field:
// "<name>: valor acima do limite", "<name>: valor abaixo do limite", "<name>: não é um número" or
// "<name>: texto acima do limite de <n> caracteres"; empty when every value fits. A column the table
// does not have is a fault of the caller (std::logic_error).
QString fieldMisfit(SqlSession& db, const QString& table, const QList<FieldValue>& fields);
// The same, raised as RefusedInput.
void checkFields(SqlSession& db, const QString& table, const QList<FieldValue>& fields);

// A number typed in a box or read from a cell, as a statement binds it ("1.234,5" -> "1234.5"; see
// readNumberBR): an empty text gives `empty` (a NULL unless the caller says otherwise); anything else
// that is no number raises RefusedInput "<name>: não é um número".
QVariant typedNumber(const QVariant& value, const QString& name,
                     const QVariant& empty = QVariant(QMetaType(QMetaType::Double)));

} // namespace faunora
