#include "support/Workbooks.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <stdexcept>
#include <xlsxwriter.h>

namespace faunora::test {

namespace {

// Debian's interpreter: the one that has python3-xlwt, whatever is first on the PATH.
const char* const kPython = "/usr/bin/python3";

const char* const kXlwtScript = R"(
import sys, json, datetime, xlwt
spec = json.load(sys.stdin)
book = xlwt.Workbook(encoding='utf-8')
day = xlwt.easyxf(num_format_str='DD/MM/YYYY')
for sheet in spec['sheets']:
    ws = book.add_sheet(sheet['name'])
    for r, row in enumerate(sheet['rows']):
        for c, v in enumerate(row):
            if v is None:
                continue
            if isinstance(v, dict):
                ws.write(r, c, datetime.date.fromisoformat(v['date']), day)
            else:
                ws.write(r, c, v)
book.save(spec['path'])
)";

QJsonValue jsonCell(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QJsonValue::Null;
    case QMetaType::QDate:
        return QJsonObject{{"date", v.toDate().toString(Qt::ISODate)}};
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString:
        return v.toString();
    default:
        return v.toDouble();
    }
}

void failIf(bool failed, const QString& what)
{
    if (failed)
        throw std::runtime_error(what.toStdString());
}

void writeXlsxCell(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const QVariant& v, lxw_format* day)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(ws, r, c, &dt, day);
        return;
    }
    case QMetaType::Bool:
        worksheet_write_boolean(ws, r, c, v.toBool(), nullptr);
        return;
    case QMetaType::QString:
        worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
        return;
    default:
        worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
    }
}

} // namespace

void writeXls(const QString& path, const QList<SheetRows>& sheets)
{
    QJsonArray list;
    for (const SheetRows& s : sheets) {
        QJsonArray rows;
        for (const QVariantList& row : s.rows) {
            QJsonArray cells;
            for (const QVariant& v : row)
                cells << jsonCell(v);
            rows << cells;
        }
        list << QJsonObject{{"name", s.name}, {"rows", rows}};
    }
    QProcess p;
    p.start(kPython, {"-c", kXlwtScript});
    failIf(!p.waitForStarted(), "python3 não iniciou");
    p.write(QJsonDocument(QJsonObject{{"path", path}, {"sheets", list}}).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    p.waitForFinished(60000);
    failIf(p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0,
           "xlwt: " + QString::fromUtf8(p.readAllStandardError()));
}

void writeXlsx(const QString& path, const QList<SheetRows>& sheets)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    failIf(!book, "workbook_new: " + path);
    lxw_format* day = workbook_add_format(book);
    format_set_num_format(day, "dd/mm/yyyy");
    for (const SheetRows& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, s.name.toUtf8().constData());
        for (int r = 0; ws && r < s.rows.size(); ++r)
            for (int c = 0; c < s.rows[r].size(); ++c)
                writeXlsxCell(ws, lxw_row_t(r), lxw_col_t(c), s.rows[r][c], day);
    }
    failIf(workbook_close(book) != LXW_NO_ERROR, "workbook_close: " + path);
}

void writeWorkbook(const QString& path, const QList<SheetRows>& sheets)
{
    if (path.endsWith(".xls", Qt::CaseInsensitive))
        writeXls(path, sheets);
    else
        writeXlsx(path, sheets);
}

} // namespace faunora::test
