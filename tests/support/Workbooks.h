#pragma once
// Workbooks made by tests, in both kinds the system reads: .xls through Debian's python3-xlwt and
// .xlsx through libxlsxwriter. Cells: QString text, numbers, bool, QDate (formatted dd/mm/yyyy);
// an invalid QVariant leaves the cell empty.
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora::test {

struct SheetRows {
    QString name;
    QList<QVariantList> rows;
};

// Both raise std::runtime_error when the file cannot be made.
void writeXls(const QString& path, const QList<SheetRows>& sheets);
void writeXlsx(const QString& path, const QList<SheetRows>& sheets);
// By the file's suffix.
void writeWorkbook(const QString& path, const QList<SheetRows>& sheets);

} // namespace faunora::test
