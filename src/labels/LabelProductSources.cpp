/*
 * Reads products for the label search from the product table or from a partner's price sheet, and
 * reads lists of search texts from imported files. Table rows and sheet rows both end as
 * ProdutoEtiqueta with the numbers as text, so a caller handles either source alike. An imported
 * list goes through importedListEntries, which picks the reader by the file's ending, and each
 * entry can then be shaped for the search box by importedEntryText.
 */
#include "labels/LabelProductSources.h"

#include "core/ProcessContext.h"
#include "platform/Like.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace faunora {

namespace {

// productOf reads these columns by position, 0 to 6, so a change of order here must be made there
// too. Each search appends its own WHERE, starting with a space.
const QString kColumns = QStringLiteral("SELECT codigo, descr, cod_alt, preco, peso, config4, config3 FROM produtos");

// A number column as the search screen's boxes show it (regional form); NULL as empty.
QString numberText(const QVariant& value) { return value.isNull() ? QString() : CStr(value.toDouble()); }

ProdutoEtiqueta productOf(const QSqlQuery& q)
{
    ProdutoEtiqueta p;
    p.codigo = q.value(0).toString();
    p.descricao = q.value(1).toString();
    p.barra = q.value(2).toString();
    p.preco = numberText(q.value(3));
    p.peso = numberText(q.value(4));
    p.classe = q.value(5).toString();
    p.modelo = q.value(6).toString();
    return p;
}

// Typed text keeps "%" and "_" as wildcards; a backslash is only itself.
QString typedPattern(const QString& typed) { return QString(typed).replace(u'\\', QStringLiteral("\\\\")); }

QStringList textFileEntries(const QString& path)
{
    bool ok = false;
    QString tooLarge;
    const QStringList lines = readTextFileLines(path, &ok, &tooLarge);
    // When the reader gives a text about the size, that text becomes the message; otherwise the
    // message names the file.
    if (!ok)
        throw WorkbookError(tooLarge.isEmpty() ? QStringLiteral("Não foi possível ler o arquivo %1.").arg(path) : tooLarge);
    QStringList entries;
    // Index 0 is the header line, so a file with nothing else gives an empty list.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString first = lines.at(i).section(u',', 0, 0).trimmed();
        // A line such as "789100",RACAO gives 789100. The size test keeps a lone quote from
        // counting as both the opening and the closing one.
        if (first.size() >= 2 && first.startsWith(u'"') && first.endsWith(u'"'))
            first = first.mid(1, first.size() - 2);
        entries << first;
    }
    return entries;
}

QStringList sheetEntries(const QString& path)
{
    const Workbook book = Workbook::open(path);
    const WorkbookSheet& sheet = book.sheet(QStringLiteral("Data"));
    QStringList entries;
    // Row 0 is already the first row under the header, unlike the text file, where index 0 is the
    // header itself.
    for (int row = 0; row < sheet.rowCount(); ++row)
        entries << sheet.text(row, 0).trimmed();
    return entries;
}

} // namespace

std::optional<ProdutoEtiqueta> productByBarcode(const QString& barcode)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kColumns + QStringLiteral(" WHERE inativo = 0 AND cod_alt LIKE ? ORDER BY descr LIMIT 1"),
                           {typedPattern(barcode)});
    if (!q.next())
        return std::nullopt;
    return productOf(q);
}

QList<ProdutoEtiqueta> productsByDescription(const QString& text)
{
    CentralDb db = dbProdutos();
    // The "%" is added after the typed text has been escaped, so it always works as a wildcard. An
    // empty text becomes "%" alone and matches any description that is not NULL.
    QSqlQuery q = db.query(kColumns + QStringLiteral(" WHERE unidade <> 'IN' AND inativo = 0 AND descr LIKE ?"
                                                     " ORDER BY descr"),
                           {typedPattern(text) + u'%'});
    QList<ProdutoEtiqueta> found;
    while (q.next())
        found << productOf(q);
    return found;
}

PriceSheet PriceSheet::open(const QString& path)
{
    // The constructor takes the sheet by value, so it outlives the temporary Workbook.
    return PriceSheet(Workbook::open(path).sheet(QStringLiteral("tabela")));
}

QString PriceSheet::cell(int row, const char* column) const
{
    const int index = m_sheet.column(QLatin1String(column));
    return index < 0 ? QString() : m_sheet.text(row, index);
}

ProdutoEtiqueta PriceSheet::product(int row) const
{
    ProdutoEtiqueta p;
    p.codigo = cell(row, "codigo");
    p.descricao = cell(row, "descricao");
    p.barra = cell(row, "cod_alt");
    p.preco = cell(row, "preco");
    p.peso = cell(row, "peso");
    return p;
}

std::optional<ProdutoEtiqueta> PriceSheet::byBarcode(const QString& barcode) const
{
    // Plain equality: typed "%" and "_" are ordinary characters here, unlike in productByBarcode.
    // Of several equal barcodes the first row wins.
    for (int row = 0; row < rowCount(); ++row)
        if (cell(row, "cod_alt") == barcode)
            return product(row);
    return std::nullopt;
}

QList<ProdutoEtiqueta> PriceSheet::byDescription(const QString& text) const
{
    // "racao" becomes "RACAO*", and the text comparison sets case aside on the sheet's side.
    const QString pattern = text.toUpper() + u'*';
    QList<ProdutoEtiqueta> found;
    for (int row = 0; row < rowCount(); ++row)
        if (Like(cell(row, "descricao"), pattern, LikeCompare::Text))
            found << product(row);
    return found;
}

QStringList importedListEntries(const QString& path)
{
    // Only the last three characters count, so "lista.txt" is read as text and every other ending
    // is opened as a workbook.
    const QStringList entries = path.right(3).toUpper() == QLatin1String("TXT") ? textFileEntries(path)
                                                                                : sheetEntries(path);
    QStringList kept;
    // Dropping the empty entries here gives both readers the same rule; order and duplicates stay.
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            kept << entry;
    return kept;
}

QString importedEntryText(const QString& entry)
{
    // The twelve zeros pad and do not cut: a barcode of 13 digits keeps all 13.
    return IsNumeric(entry) ? Format(entry, QStringLiteral("000000000000")) : entry;
}

} // namespace faunora
