#pragma once
// The collector count file: the text file a handheld barcode collector writes when goods are scanned
// or counted, read by the collector check and by the purchase-order preview (a store's stock).
// Every line is one record (no line names the columns); fields are separated by ";" or ",";
// a code is text, kept as written (leading zeros included); a quantity is a number of units in plain
// digits, with a decimal point for the fractions some collectors write ("1.5"), never negative and at
// most kMaiorQuantidadeContada.
#include <QList>
#include <QString>
#include <functional>

namespace faunora {

// Which fields of a line hold what (the options "Código", "Código/Quantidade", "Quantidade/Código").
enum class CountFileLayout {
    Code,             // one unit of the code per line, whatever else the line holds
    CodeQuantity,     // the code, then its quantity
    QuantityCode,     // the quantity, then its code
};

// The largest quantity a line or a code's sum may reach: nine whole digits, as the central quantity
// columns hold.
inline constexpr double kMaiorQuantidadeContada = 999999999;

// One distinct code of the file with its quantity: the number of its lines for `Code`, the sum of
// its quantities otherwise.
struct CountPair {
    double quantity = 0;
    QString code;
};

struct CountFileResult {
    bool ok = false;
    QString error;          // in the user's words, naming the file and the line
    QList<CountPair> pairs; // ordered by code
    explicit operator bool() const { return ok; }
};

// Reads the file (Windows-1252). `mapCode`, when given, replaces a whole code field before the codes
// are grouped (the preview turns a replaced product's barcode into its substitute's); the file itself
// is never written. Blank lines and lines with an empty code are skipped; an empty quantity counts 0.
// A file that cannot be read or is past the bounds of a text list (platform/Text1252.h), a line without the fields its layout reads, a quantity that is no
// number of units ("x", "nan", "inf", "1e308", "-5", one past the largest) or a code whose sum passes
// the largest fails with a message and no pairs.
CountFileResult readCountFile(const QString& path, CountFileLayout layout,
                              const std::function<QString(const QString&)>& mapCode = {});
// The same over the file's lines as read; `path` names the file in the messages.
CountFileResult readCountLines(const QStringList& lines, const QString& path, CountFileLayout layout,
                               const std::function<QString(const QString&)>& mapCode = {});

} // namespace faunora
