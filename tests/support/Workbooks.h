#pragma once
// Workbooks made by tests, in both kinds the system reads: .xls through Debian's python3-xlwt and
// .xlsx through libxlsxwriter. Cells: QString text, numbers, bool, QDate (formatted dd/mm/yyyy);
// an invalid QVariant leaves the cell empty. For the readers' own tests a cell may also be one of
// the kinds below (QVariant::fromValue), the same in both kinds of file.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace faunora::test {

// A number, a QDate or a QDateTime shown in a number format of its own ("[h]:mm", "dd/mm/yyyy hh:mm").
struct FormattedCell {
    QVariant value;
    QString format;
};
// An error value ("#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!").
struct ErrorCell {
    QString text;
};
// A formula with the result a spreadsheet program stores with it: a number, a QString, or an
// ErrorCell (.xls also a bool), shown in `format` when one is given.
struct FormulaCell {
    QString formula;
    QVariant result;
    QString format;
};

struct SheetRows {
    QString name;
    QList<QVariantList> rows;
};

struct WorkbookOptions {
    bool dates1904 = false; // days counted from 1 January 1904, as older Mac workbooks do
};

// Both raise std::runtime_error when the file cannot be made.
void writeXls(const QString& path, const QList<SheetRows>& sheets, const WorkbookOptions& options = {});
void writeXlsx(const QString& path, const QList<SheetRows>& sheets, const WorkbookOptions& options = {});

// A file `name` in `dir` holding `bytes` as they stand, for the damaged and hostile workbooks made by
// hand; its path.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);
// By the file's suffix.
void writeWorkbook(const QString& path, const QList<SheetRows>& sheets, const WorkbookOptions& options = {});

} // namespace faunora::test

Q_DECLARE_METATYPE(faunora::test::FormattedCell)
Q_DECLARE_METATYPE(faunora::test::ErrorCell)
Q_DECLARE_METATYPE(faunora::test::FormulaCell)
