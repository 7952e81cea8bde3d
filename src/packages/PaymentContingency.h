#pragma once
// A service payment row the central database did not take, or whose answer never came, is kept, as
// the whole insert statement, in the local table CONTINGENCIA of CADASTRO_97, so that the payment is
// not lost and can be replayed later against faunoradb4, where it lands once.
#include <QString>

namespace faunora {

struct PaymentRow;

// The insert of `row` as a statement that runs unchanged on faunoradb4: every text a quoted literal
// with its quotes and backslashes escaped, every amount a number written here, so that running it
// inserts exactly these values, once: under the row's key, a row already there is left as it is.
QString contingencyStatement(const PaymentRow& row);

// A text as a single-quoted SQL literal of the central server (backslashes are escapes there).
QString centralSqlLiteral(const QString& text);

// Appends the statement to CONTINGENCIA and returns what the user is told: the payment was kept in
// contingency; with `mayBeStored` (the server's answer never came), also that the server may hold it
// already and that it is not to be received again.
QString GravaContingencia(const QString& statement, bool mayBeStored = false);

} // namespace faunora
