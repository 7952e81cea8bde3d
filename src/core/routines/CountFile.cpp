/*
 * Reads a collector's text lines into one total per code. readCountFile loads the file and hands
 * its lines to readCountLines, which splits each one, picks the code and quantity by layout and
 * adds them up in a map. The first bad line ends the reading with an error and drops the totals so
 * far, so a caller gets the whole count or none of it.
 */
#include "core/routines/CountFile.h"

#include "platform/Text1252.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <optional>

namespace faunora {

namespace {

// A field as the collectors write it: blanks around it and enclosing double quotes do not count.
QString field(const QStringList& fields, int index)
{
    QString f = fields.value(index).trimmed();
    // The size test keeps a lone quote as text, since it both starts and ends the field.
    if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"'))
        f = f.mid(1, f.size() - 2).trimmed();
    return f;
}

CountFileResult failure(const QString& text)
{
    CountFileResult r;
    r.error = text;
    return r;
}

QString lineError(const QString& path, int line, const QString& what)
{
    return QStringLiteral("Arquivo de contagem %1, linha %2: %3").arg(QFileInfo(path).fileName()).arg(line).arg(what);
}

// A quantity field: plain digits with an optional decimal point (no sign, no exponent, no "nan" or
// "inf"), at most the largest quantity; an empty one counts 0. Nothing for anything else.
std::optional<double> quantityOf(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (text.isEmpty())
        return 0.0;
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double quantity = text.toDouble(&ok);
    if (!ok || !(quantity <= kMaiorQuantidadeContada))
        return std::nullopt;
    return quantity;
}

} // namespace

CountFileResult readCountFile(const QString& path, CountFileLayout layout, const std::function<QString(const QString&)>& mapCode)
{
    bool read = false;
    QString tooLarge;
    const QStringList lines = readTextFileLines(path, &read, &tooLarge);
    // Tested first so that the reader's own message about the size is shown, not the general one
    // below.
    if (!tooLarge.isEmpty())
        return failure(tooLarge);
    if (!read || !QFileInfo(path).isFile())
        return failure(QStringLiteral("Não foi possível ler o arquivo de contagem %1.").arg(path));
    return readCountLines(lines, path, layout, mapCode);
}

CountFileResult readCountLines(const QStringList& lines, const QString& path, CountFileLayout layout,
                               const std::function<QString(const QString&)>& mapCode)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    // For Code both indexes are 0, but the quantity index is then not used.
    const int codeField = layout == CountFileLayout::QuantityCode ? 1 : 0;
    const int quantityField = layout == CountFileLayout::CodeQuantity ? 1 : 0;
    QMap<QString, double> sums;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = lines[i].split(separators);
        // This comes before the empty-code skip: under CodeQuantity a line "789" fails, while ";x"
        // is skipped without its quantity being looked at. Fields beyond the second are ignored.
        if (layout != CountFileLayout::Code && fields.size() < 2)
            return failure(lineError(path, i + 1, QStringLiteral("faltam o código e a quantidade separados por \";\".")));
        QString code = field(fields, codeField);
        if (code.isEmpty())
            continue;
        // Mapped before the sum, so two codes that map to the same one share a total.
        if (mapCode)
            code = mapCode(code);
        std::optional<double> quantity = 1.0;
        if (layout != CountFileLayout::Code) {
            const QString text = field(fields, quantityField);
            quantity = quantityOf(text);
            if (!quantity)
                return failure(lineError(path, i + 1, QStringLiteral("a quantidade \"%1\" não é um número.").arg(text)));
        }
        // The first use of a code creates its entry at 0, so a code whose quantities are all empty
        // still appears in the result.
        double& sum = sums[code];
        // Tested before adding: 600000000 and then 399999999 just fit, and one more unit fails.
        // Format 'f' with no decimals prints the limit in full instead of as "1e+09".
        if (!(sum + *quantity <= kMaiorQuantidadeContada))
            return failure(lineError(path, i + 1, QStringLiteral("a soma das quantidades do código %1 passa de %2.")
                                                      .arg(code, QString::number(kMaiorQuantidadeContada, 'f', 0))));
        sum += *quantity;
    }
    CountFileResult result;
    result.ok = true;
    // QMap iterates in key order, which gives the order by code; codes compare as text, so "10"
    // comes before "9".
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        result.pairs.append({it.value(), it.key()});
    return result;
}

} // namespace faunora
