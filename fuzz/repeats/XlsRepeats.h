#pragma once
// Small .xls files that each repeat one record the .xls reader reads, many times, with a long text in
// it where it holds one: the sheets listed, cell and number formats, shared strings and their CONTINUE
// pieces, every kind of cell, formulas with their text, and the records it passes over. A reader
// within its budget refuses each file that keeps more than the budget allows, as too large, and reads
// the others, in bounded time and memory. Built with the BIFF bytes of tests/support/XlsBytes.h.
#include "support/XlsBytes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <functional>

namespace faunora::test {

struct XlsRepeat {
    QString name;
    std::function<QByteArray()> file; // makes the compound document holding the workbook stream
    // Whether the file is past the budget: each repeat keeps something (a cell, a text, a sheet, a
    // format) or the repeats pass the records a workbook may hold. Such a file is refused as too
    // large; the others are read.
    bool pastBudget = true;
};

struct XlsRepeatPlan {
    // Repeats of each record: past the cells a workbook may hold, and with the long text past the
    // characters of text.
    qint64 times = 0;
    int textLength = 0; // at most 255: a sheet's name holds no more
    // Repeats of a record the reader passes over: past the records a workbook may hold.
    qint64 records = 0;
    // Shared strings without a text: past the table's own limit.
    qint64 strings = 0;
};

namespace xlsrepeat {

inline constexpr quint16 kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kSharedStrings = 0x00FC, kCodePage = 0x0042,
                         kContinue = 0x003C, kRichLabel = 0x00D6, kBlank = 0x0201, kMultipleBlanks = 0x00BE,
                         kRow = 0x0208;
inline constexpr qint64 kRecordData = 8224;

inline QByteArray wide(const QString& text)
{
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

// Where the i-th repeat of a record goes: its bytes are written over the copy (the record's type and
// length are its first four bytes).
using Place = void (*)(char* record, qint64 i);
// The i-th distinct cell: 256 to a row.
inline quint16 row(qint64 i) { return quint16(i / 256); }
inline quint16 column(qint64 i) { return quint16(i % 256); }
inline void atCell(char* record, qint64 i)
{
    qToLittleEndian<quint16>(row(i), record + 4);
    qToLittleEndian<quint16>(column(i), record + 6);
}
inline void atRow(char* record, qint64 i) { qToLittleEndian<quint16>(quint16(i), record + 4); }
inline void atRowOfCell(char* record, qint64 i) { qToLittleEndian<quint16>(row(i), record + 4); }
inline void asFormat(char* record, qint64 i) { qToLittleEndian<quint16>(quint16(164 + i % 60000), record + 4); }

// `times` copies of `record`, each placed by `place` when one is given.
inline QByteArray repeated(qint64 times, const QByteArray& record, Place place = nullptr)
{
    QByteArray bytes;
    bytes.reserve(times * record.size());
    for (qint64 i = 0; i < times; ++i) {
        bytes += record;
        if (place)
            place(bytes.data() + bytes.size() - record.size(), i);
    }
    return bytes;
}

// A table of shared strings in 16-bit characters, carried over CONTINUE records wherever a record
// fills: a string's characters split between records, the next record starting with their width.
inline QByteArray sharedStrings(qint64 count, const QString& text)
{
    QByteArray records, current = le32(quint32(count)) + le32(quint32(count));
    quint16 type = kSharedStrings;
    const auto close = [&] {
        records += biffRecord(type, current);
        type = kContinue;
        current.clear();
    };
    const QByteArray header = le16(quint16(text.size())) + char(1), chars = wide(text);
    for (qint64 i = 0; i < count; ++i) {
        if (current.size() + header.size() > kRecordData)
            close();
        current += header;
        for (qsizetype at = 0; at < chars.size();) {
            if (current.size() + 2 > kRecordData) {
                close();
                current += char(1);
            }
            const qsizetype step = qMin(chars.size() - at, (kRecordData - current.size()) / 2 * 2);
            current.append(chars.constData() + at, step);
            at += step;
        }
    }
    close();
    return records;
}

// The BOF record of a part: the first (5) or a sheet (0x10).
inline QByteArray bof(int version, quint16 part)
{
    const QByteArray data = le16(version == 8 ? 0x0600 : 0x0500) + le16(part) + le16(0x0DBB) + le16(0x07CC);
    return biffRecord(kBof, version == 8 ? data + le32(0) + le32(0x06) : data);
}

// A workbook stream listing `count` sheets, each named `name` and with a part of its own, empty.
inline QByteArray manySheets(int version, qint64 count, const QString& name)
{
    const QByteArray nameBytes = char(name.size()) + (version == 8 ? char(1) + wide(name) : name.toLatin1());
    const QByteArray listed = biffRecord(kBoundSheet, le32(0) + le16(0) + nameBytes);
    const QByteArray part = bof(version, 0x0010) + biffRecord(kEof, {});
    const QByteArray first = bof(version, 0x0005) + biffCellFormats(version, {});
    QByteArray stream = first + repeated(count, listed) + biffRecord(kEof, {});
    const qint64 partsStart = stream.size();
    for (qint64 i = 0; i < count; ++i)
        qToLittleEndian<quint32>(quint32(partsStart + i * part.size()), stream.data() + first.size() + i * listed.size() + 4);
    return stream + repeated(count, part);
}

inline QByteArray document(int version, const QByteArray& stream)
{
    return compoundDocument(version == 8 ? QStringLiteral("Workbook") : QStringLiteral("Book"), stream, 12);
}

inline QByteArray oneSheet(int version, const QByteArray& globals, const QByteArray& cells)
{
    return document(version,
                    biffWorkbookStream(version, biffCellFormats(version, {}) + globals, {{QStringLiteral("Dados"), cells}}));
}

} // namespace xlsrepeat

// One file for each record the reader reads, repeated `plan.times` times (the records met
// `plan.records` times), with texts of `plan.textLength` characters; the kinds that hold a text also
// come with an empty one, so that the count of what they keep is bounded apart from their text.
inline QList<XlsRepeat> xlsRepeats(const XlsRepeatPlan& plan)
{
    using namespace xlsrepeat;
    const qint64 n = plan.times;
    const QString longText = QString(plan.textLength, QLatin1Char('_'));
    QList<XlsRepeat> files;
    const auto add = [&files](const QString& name, const std::function<QByteArray()>& file, bool pastBudget = true) {
        files.append({name, file, pastBudget});
    };
    const auto withTexts = [&](const QString& name, const std::function<QByteArray(const QString&)>& make) {
        add(name + QStringLiteral(" (texto longo)"), [=] { return make(longText); });
        add(name + QStringLiteral(" (texto vazio)"), [=] { return make(QString()); });
    };
    // A sheet's records: `record` repeated `times` times (n by default), each placed by `place`.
    const auto cells = [&](const QString& name, const QByteArray& record, Place place, bool pastBudget = true,
                           const QByteArray& globals = {}, qint64 times = -1) {
        add(name, [=] { return oneSheet(8, globals, repeated(times < 0 ? n : times, record, place)); }, pastBudget);
    };
    // The same with a text in each record, long or empty, in BIFF `version`.
    const auto texts = [&](const QString& name, int version, const std::function<QByteArray(const QString&)>& record) {
        withTexts(name, [=](const QString& text) { return oneSheet(version, {}, repeated(n, record(text), atCell)); });
    };

    // The first part.
    withTexts(QStringLiteral("planilhas listadas"), [=](const QString& text) { return document(8, manySheets(8, n, text)); });
    withTexts(QStringLiteral("planilhas listadas BIFF5"), [=](const QString& text) { return document(5, manySheets(5, n, text)); });
    add(QStringLiteral("formatos de célula com um formato de número longo"), [=] {
        const QByteArray named = biffCellFormats(8, QList<quint16>(n, 164)).mid(16 * 24); // the 16 every workbook has out
        return oneSheet(8, biffNumberFormat(8, 164, longText) + named, biffNumber(0, 0, 16, 1));
    });
    for (const int version : {8, 5})
        withTexts(version == 8 ? QStringLiteral("formatos de número") : QStringLiteral("formatos de número BIFF5"),
                  [=](const QString& text) {
                      return oneSheet(version, repeated(n, biffNumberFormat(version, 164, text), asFormat),
                                      biffNumber(0, 0, 15, 1));
                  });
    withTexts(QStringLiteral("textos compartilhados"), [=](const QString& text) {
        return oneSheet(8, sharedStrings(text.isEmpty() ? plan.strings : n, text), biffLabelShared(0, 0, 0));
    });
    add(
        QStringLiteral("CONTINUE vazios após os textos compartilhados"),
        [=] { return oneSheet(8, sharedStrings(1, longText) + repeated(n, biffRecord(kContinue, {})), biffLabelShared(0, 0, 0)); },
        false);
    add(
        QStringLiteral("página de código"),
        [=] { return oneSheet(8, repeated(n, biffRecord(kCodePage, le16(1252))), biffNumber(0, 0, 15, 1)); }, false);

    // The cells of a sheet, each repeat a cell of its own.
    cells(QStringLiteral("números"), biffNumber(0, 0, 15, 1.5), atCell);
    cells(QStringLiteral("números RK"), biffRk(0, 0, 15, 0x3FF80000), atCell);
    cells(QStringLiteral("números RK múltiplos (256 por registro)"), biffMultipleRk(0, 0, QList<quint32>(256, 0x3FF80000)), atRow,
          true, {}, n / 256 + 1);
    cells(QStringLiteral("booleanos"), biffBoolErr(0, 0, 1, false), atCell);
    cells(QStringLiteral("fórmulas de número"), biffFormula(0, 0, 15, quint64(0x3FF0000000000000)), atCell);
    cells(QStringLiteral("textos compartilhados nas células"), biffLabelShared(0, 0, 0), atCell, true, sharedStrings(1, longText));
    texts(QStringLiteral("rótulos"), 8, [](const QString& text) { return biffLabel(8, 0, 0, text); });
    texts(QStringLiteral("rótulos BIFF5"), 5, [](const QString& text) { return biffLabel(5, 0, 0, text); });
    texts(QStringLiteral("rótulos formatados"), 8, [](const QString& text) {
        return biffRecord(kRichLabel, le16(0) + le16(0) + le16(15) + le16(quint16(text.size())) + char(1) + wide(text));
    });
    texts(QStringLiteral("fórmulas de texto"), 8, [](const QString& text) {
        return biffFormula(0, 0, 15, quint64(0xFFFF000000000000)) + biffString(8, text);
    });

    // One cell written again and again: its texts are read, each one, though one cell is kept.
    cells(QStringLiteral("uma célula reescrita com texto longo"), biffLabel(8, 0, 0, longText), nullptr);
    cells(QStringLiteral("uma célula reescrita com número"), biffNumber(0, 0, 15, 2), nullptr, false);

    // Records that keep nothing.
    cells(QStringLiteral("células vazias"), biffRecord(kBlank, le16(0) + le16(0) + le16(15)), atCell, false);
    cells(QStringLiteral("células vazias múltiplas"), biffRecord(kMultipleBlanks, le16(0) + le16(0) + le16(15).repeated(128) + le16(127)),
          atRowOfCell, false);
    cells(QStringLiteral("gráficos dentro da planilha"),
          biffRecord(kBof, le16(0x0600) + le16(0x0020) + QByteArray(12, '\0')) + biffRecord(kEof, {}), nullptr, false);
    const QByteArray rowRecord = biffRecord(kRow, le16(0) + QByteArray(14, '\0'));
    cells(QStringLiteral("linhas"), rowRecord, atRowOfCell, false);
    cells(QStringLiteral("registros passados por alto"), rowRecord, atRowOfCell, true, {}, plan.records);
    return files;
}

} // namespace faunora::test
