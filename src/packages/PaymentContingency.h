#pragma once
// A service payment row the central database did not take is kept, as the whole insert statement,
// in the local table CONTINGENCIA of CADASTRO_97, so that the payment is not lost and can be
// replayed later against faunoradb4.
#include <QString>

namespace faunora {

struct PaymentRow;

// The insert of `row` as a statement that runs unchanged on faunoradb4: every text a quoted literal
// with its quotes and backslashes escaped, every amount a number written here, so that running it
// inserts exactly these values.
QString contingencyStatement(const PaymentRow& row);

// A text as a single-quoted SQL literal of the central server (backslashes are escapes there).
QString centralSqlLiteral(const QString& text);

// Appends the statement to CONTINGENCIA and tells the user the payment was kept in contingency.
void GravaContingencia(const QString& statement);

} // namespace faunora
