#pragma once
// .xls files made byte by byte, for what the spreadsheet writers the tests use cannot make: BIFF5
// workbooks, shared strings split over CONTINUE records, compound documents of 4096-byte sectors or
// with the workbook in the mini stream, and damage. Records go in as they are given.
#include <QByteArray>
#include <QList>
#include <QString>

namespace faunora::test {

QByteArray le16(quint16 value);
QByteArray le32(quint32 value);
QByteArray leDouble(double value);

// One record: type, length, data.
QByteArray biffRecord(quint16 type, const QByteArray& data);

struct BiffSheet {
    QString name;
    QByteArray records; // the cell records between the sheet's BOF and EOF
};

// A workbook stream of BIFF version 8 or 5: the first part (BOF, `globals`, a BOUNDSHEET record for
// each sheet, EOF), then each sheet's part.
QByteArray biffWorkbookStream(int version, const QByteArray& globals, const QList<BiffSheet>& sheets);

// 16 cell formats of number format 0 (the ones every workbook has), then one for each number format
// given: cell formats 16, 17, ...
QByteArray biffCellFormats(int version, const QList<quint16>& numberFormats);
// A number format's code: BIFF8 as 16-bit characters, BIFF5 as windows-1252 bytes.
QByteArray biffNumberFormat(int version, quint16 id, const QString& code);

// The extent of a sheet's cells, first of its records: rows and columns counted from 0.
QByteArray biffDimensions(int version, quint16 rows, quint16 columns);
// Cell records (BIFF8 and BIFF5 alike).
QByteArray biffNumber(quint16 row, quint16 column, quint16 format, double value);
QByteArray biffRk(quint16 row, quint16 column, quint16 format, quint32 rk);
QByteArray biffBoolErr(quint16 row, quint16 column, quint8 value, bool error);
QByteArray biffLabelShared(quint16 row, quint16 column, quint32 index);
QByteArray biffLabel(int version, quint16 row, quint16 column, const QString& text);
// Numbers in adjacent cells of one row, in the compact form (RK values) with cell format 15.
QByteArray biffMultipleRk(quint16 row, quint16 firstColumn, const QList<quint32>& rks);
// The text result of the formula before it.
QByteArray biffString(int version, const QString& text);
// A formula's record with its stored result's eight bytes (a number, or 0xFFFF in the top two bytes
// and the kind in the lowest), and a one-token formula.
QByteArray biffFormula(quint16 row, quint16 column, quint16 format, quint64 result);

// Two small valid workbooks written as spreadsheet programs may write them, each in the forms a
// simple reader may stumble on; tests/platform/test_workbook.cpp lists what each holds.
// BIFF8, sheet "Dados": shared strings split over CONTINUE records (a text changing from 8-bit to
// 16-bit characters and back, formatting runs and reading aids split too), multiple-RK rows, every
// kind of formula result (a text in a STRING record carried over a CONTINUE record), booleans and
// error cells, custom and built-in date and elapsed-time formats, and a chart part inside the sheet.
QByteArray biff8SampleStream();
// BIFF5 in windows-1252 with the 1904 date system, sheet "Preços".
QByteArray biff5SampleStream();

// A compound document whose root holds one stream. `sectorShift` 9 gives 512-byte sectors, 12 gives
// 4096; `mini` puts a stream of less than 4096 bytes in the root's mini stream, else a shorter stream
// is padded to 4096 bytes with zeros.
QByteArray compoundDocument(const QString& name, const QByteArray& stream, int sectorShift = 9, bool mini = false);
// A compound document whose root holds the stream `name` and, after it, an embedded object's storage
// "MBD0001" holding a stream of the same name with `embedded`.
QByteArray compoundDocumentWithEmbedded(const QString& name, const QByteArray& stream, const QByteArray& embedded);

} // namespace faunora::test
