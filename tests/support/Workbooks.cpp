/*
 * Turns lists of sheet rows into real workbook files by two separate routes. For .xls the whole
 * workbook goes as JSON to a Python script that writes it with xlwt; for .xlsx the cells are
 * written one by one through libxlsxwriter, and a second script then edits the saved file when it
 * holds errors or uses the 1904 date system. Both routes choose how to write a cell from the type
 * held in its QVariant, testing for the wrapper types of the header before the built-in ones.
 * Failures are raised through failIf as std::runtime_error.
 */
#include "support/Workbooks.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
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

// A formula keeps the result given with it (xlwt itself stores none), a text result in the STRING
// record after it, as spreadsheet programs save them.
const char* const kXlwtScript = R"(
import sys, json, datetime, struct, xlwt
from xlwt import Cell
spec = json.load(sys.stdin)
book = xlwt.Workbook(encoding='utf-8')
book.dates_1904 = spec['dates1904']
styles = {}
def style(code):
    if code not in styles:
        styles[code] = xlwt.easyxf(num_format_str=code)
    return styles[code]
ERRORS = {'#NULL!': 0x00, '#DIV/0!': 0x07, '#VALUE!': 0x0F, '#REF!': 0x17, '#NAME?': 0x1D, '#NUM!': 0x24, '#N/A': 0x2A}
class StoredFormula(xlwt.Formula):
    pass
def record(kind, data):
    return struct.pack('<HH', kind, len(data)) + data
def formula_records(self):
    r, text = self.frmla.result, None
    if r is None:
        stored = 0xFFFF000000000003
    elif 'num' in r:
        stored = struct.unpack('<Q', struct.pack('<d', r['num']))[0]
    elif 'bool' in r:
        stored = 0xFFFF000000000001 | int(r['bool']) << 16
    elif 'error' in r:
        stored = 0xFFFF000000000002 | ERRORS[r['error']] << 16
    else:
        stored, text = 0xFFFF000000000000, r['text']
    data = record(0x0006, struct.pack('<3HQHL', self.rowx, self.colx, self.xf_idx, stored, 0, 0) + self.frmla.rpn())
    if text is not None:
        data += record(0x0207, struct.pack('<HB', len(text), 1) + text.encode('utf-16-le'))
    return data
Cell.FormulaCell.get_biff_data = formula_records
def moment(v):
    if 'date' in v:
        return datetime.date.fromisoformat(v['date'])
    return datetime.datetime.fromisoformat(v['datetime']) if 'datetime' in v else v['num']
def write(ws, r, c, v):
    if not isinstance(v, dict):
        ws.write(r, c, v)
    elif 'error' in v:
        ws.row(r).set_cell_error(c, ERRORS[v['error']], style(v.get('fmt', 'General')))
    elif 'formula' in v:
        f = StoredFormula(v['formula'].lstrip('='))
        f.result = v.get('result')
        ws.write(r, c, f, style(v.get('fmt', 'General')))
    else:
        ws.write(r, c, moment(v), style(v.get('fmt', 'DD/MM/YYYY')))
for sheet in spec['sheets']:
    ws = book.add_sheet(sheet['name'])
    for r, row in enumerate(sheet['rows']):
        for c, v in enumerate(row):
            if v is not None:
                write(ws, r, c, v)
book.save(spec['path'])
)";

// What libxlsxwriter cannot write, put in after it: the 1904 date system, and error values (written
// as formulas with the error's text as a text result, then marked as errors).
// What libxlsxwriter cannot write, put in after it: the 1904 date system, and error values (written
// as formulas whose text result is the error's text, then marked as errors).
const char* const kXlsxFinishScript = R"(
import sys, re, zipfile
path, dates1904 = sys.argv[1], sys.argv[2] == '1'
with zipfile.ZipFile(path) as z:
    members = [(info, z.read(info.filename)) for info in z.infolist()]
errors = rb't="str">(<f>[^<]*</f><v>#(?:NULL!|DIV/0!|VALUE!|REF!|NAME\?|NUM!|N/A)</v>)'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for info, data in members:
        if info.filename == 'xl/workbook.xml' and dates1904:
            data = data.replace(b'<workbookPr', b'<workbookPr date1904="1"', 1)
        elif info.filename.startswith('xl/worksheets/'):
            data = re.sub(errors, rb't="e">\1', data)
        z.writestr(info, data)
)";

// The ids of the wrapper types are given out at run time, so they cannot be case labels and are
// compared here before each switch on the built-in types.
bool isCell(const QVariant& v, int type) { return v.userType() == type; }

// A value as the script reads it: {"num": n}, {"date": "yyyy-mm-dd"}, {"text": ...}, ...
QJsonObject jsonValue(const QVariant& v)
{
    // This must come before the switch, whose default would turn an error into a number.
    if (isCell(v, qMetaTypeId<ErrorCell>()))
        return {{"error", v.value<ErrorCell>().text}};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return {{"date", v.toDate().toString(Qt::ISODate)}};
    case QMetaType::QDateTime:
        return {{"datetime", v.toDateTime().toString(Qt::ISODate)}};
    case QMetaType::Bool:
        return {{"bool", v.toBool()}};
    case QMetaType::QString:
        return {{"text", v.toString()}};
    // Integers and doubles both end here, and so does an invalid QVariant, which gives 0: a
    // formula with no result set is stored with the result 0.
    default:
        return {{"num", v.toDouble()}};
    }
}

// Gives the form the script's write() expects: a bare JSON value for plain text, numbers and
// bools, an object for what JSON has no type for or what carries a format. A QDate thus becomes
// {"date": "2024-03-15"}, while 12.5 stays 12.5.
QJsonValue jsonCell(const QVariant& v)
{
    if (isCell(v, qMetaTypeId<FormattedCell>())) {
        const FormattedCell cell = v.value<FormattedCell>();
        // The format is added to the value's own object, so a formatted number becomes {"num":
        // 1.25, "fmt": "[h]:mm"} and the script can read both from one place.
        QJsonObject o = jsonValue(cell.value);
        o["fmt"] = cell.format;
        return o;
    }
    if (isCell(v, qMetaTypeId<FormulaCell>())) {
        const FormulaCell cell = v.value<FormulaCell>();
        QJsonObject o{{"formula", cell.formula}, {"result", jsonValue(cell.result)}};
        // The key is left out when no format is given, so that the script falls back to General.
        if (!cell.format.isEmpty())
            o["fmt"] = cell.format;
        return o;
    }
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        // The script skips null but still counts it, so the cells after an empty one keep their
        // columns.
        return QJsonValue::Null;
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return jsonValue(v);
    default:
        return isCell(v, qMetaTypeId<ErrorCell>()) ? QJsonValue(jsonValue(v)) : QJsonValue(v.toDouble());
    }
}

void failIf(bool failed, const QString& what)
{
    if (failed)
        throw std::runtime_error(what.toStdString());
}

// Runs the interpreter to its end and raises an error, with what the script wrote to standard
// error, when it crashes or returns a code other than 0.
void runPython(const QStringList& arguments, const QByteArray& input, const QString& what)
{
    QProcess p;
    p.start(kPython, arguments);
    failIf(!p.waitForStarted(), "python3 não iniciou");
    p.write(input);
    // json.load reads up to the end of its input, so without closing the channel the script would
    // wait for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    failIf(p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0, what + ": " + QString::fromUtf8(p.readAllStandardError()));
}

// The formats of a workbook by their code, made once each.
class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook* book) : m_book(book) {}
    lxw_format* get(const QString& code)
    {
        // A code seen for the first time gets a null entry, which is filled through the reference;
        // later calls return the same format.
        lxw_format*& f = m_formats[code];
        if (!f) {
            f = workbook_add_format(m_book);
            format_set_num_format(f, code.toUtf8().constData());
        }
        return f;
    }

private:
    // The workbook owns the formats and frees them when it is closed, so the pointers kept here
    // must not be used after workbook_close.
    lxw_workbook* m_book;
    QHash<QString, lxw_format*> m_formats;
};

// The serial of a day or moment in the workbook's date system.
double xlsxSerial(const QVariant& v, const WorkbookOptions& options)
{
    // A QDate counts as midnight. Days run from 30 December 1899 and the time is a fraction of a
    // day: 15 March 2024 at noon gives 45366.5. In the 1904 system the same moment is 1462 days
    // less, 43904.5, because 1 January 1904 is day 1462 of the other count.
    const QDateTime moment = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    const double serial = QDate(1899, 12, 30).daysTo(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
    return options.dates1904 ? serial - 1462 : serial;
}

// Holds references only, so it must not outlive the workbook's formats and options; writeXlsx
// makes one for each cell.
struct XlsxSheet {
    lxw_worksheet* ws;
    XlsxFormats& formats;
    const WorkbookOptions& options;
};

void writeXlsxFormula(const XlsxSheet& s, lxw_row_t r, lxw_col_t c, const FormulaCell& cell)
{
    const QByteArray formula = cell.formula.toUtf8();
    lxw_format* format = cell.format.isEmpty() ? nullptr : s.formats.get(cell.format);
    // An error result is written as text, because that is the form kXlsxFinishScript looks for and
    // marks as an error afterwards.
    if (isCell(cell.result, qMetaTypeId<ErrorCell>()))
        worksheet_write_formula_str(s.ws, r, c, formula.constData(), format, cell.result.value<ErrorCell>().text.toUtf8().constData());
    else if (cell.result.typeId() == QMetaType::QString)
        worksheet_write_formula_str(s.ws, r, c, formula.constData(), format, cell.result.toString().toUtf8().constData());
    else
        worksheet_write_formula_num(s.ws, r, c, formula.constData(), format, cell.result.toDouble());
}

void writeXlsxCell(const XlsxSheet& s, lxw_row_t r, lxw_col_t c, const QVariant& v)
{
    if (isCell(v, qMetaTypeId<FormulaCell>()))
        return writeXlsxFormula(s, r, c, v.value<FormulaCell>());
    // A bare error becomes a formula of its own text with itself as the result: "#N/A" is written
    // as "=#N/A" with the stored result "#N/A", ready for the finishing script.
    if (isCell(v, qMetaTypeId<ErrorCell>()))
        return writeXlsxFormula(s, r, c, {"=" + v.value<ErrorCell>().text, v, {}});
    if (isCell(v, qMetaTypeId<FormattedCell>())) {
        const FormattedCell cell = v.value<FormattedCell>();
        const bool moment = cell.value.typeId() == QMetaType::QDate || cell.value.typeId() == QMetaType::QDateTime;
        // Dates and plain numbers are stored alike, as numbers; only the format tells a reader
        // which of them it has.
        worksheet_write_number(s.ws, r, c, moment ? xlsxSerial(cell.value, s.options) : cell.value.toDouble(),
                               s.formats.get(cell.format));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return;
    case QMetaType::QDate:
        worksheet_write_number(s.ws, r, c, xlsxSerial(v, s.options), s.formats.get("dd/mm/yyyy"));
        return;
    case QMetaType::Bool:
        worksheet_write_boolean(s.ws, r, c, v.toBool(), nullptr);
        return;
    case QMetaType::QString:
        worksheet_write_string(s.ws, r, c, v.toString().toUtf8().constData(), nullptr);
        return;
    default:
        worksheet_write_number(s.ws, r, c, v.toDouble(), nullptr);
    }
}

} // namespace

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    // The write is tried only when the file opened, and a short count is a failure too.
    failIf(!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size(), QStringLiteral("não gravou ") + f.fileName());
    return f.fileName();
}

// Dates are sent as ISO text and turned into serials by xlwt, which is told of the date system
// through `dates1904`; no serial is worked out here.
void writeXls(const QString& path, const QList<SheetRows>& sheets, const WorkbookOptions& options)
{
    QJsonArray list;
    for (const SheetRows& s : sheets) {
        QJsonArray rows;
        for (const QVariantList& row : s.rows) {
            QJsonArray cells;
            // A cell's place is only its position in these lists, so each one, empty or not, must
            // add an entry.
            for (const QVariant& v : row)
                cells << jsonCell(v);
            rows << cells;
        }
        list << QJsonObject{{"name", s.name}, {"rows", rows}};
    }
    const QJsonObject spec{{"path", path}, {"sheets", list}, {"dates1904", options.dates1904}};
    runPython({"-c", kXlwtScript}, QJsonDocument(spec).toJson(QJsonDocument::Compact), "xlwt");
}

void writeXlsx(const QString& path, const QList<SheetRows>& sheets, const WorkbookOptions& options)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    failIf(!book, "workbook_new: " + path);
    XlsxFormats formats(book);
    bool errors = false;
    for (const SheetRows& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, s.name.toUtf8().constData());
        for (int r = 0; ws && r < s.rows.size(); ++r)
            for (int c = 0; c < s.rows[r].size(); ++c) {
                const QVariant& v = s.rows[r][c];
                // Set by a bare error as well as by a formula whose result is one, since both are
                // saved as text results until the finishing script has run.
                errors = errors || isCell(v, qMetaTypeId<ErrorCell>())
                         || (isCell(v, qMetaTypeId<FormulaCell>()) && isCell(v.value<FormulaCell>().result, qMetaTypeId<ErrorCell>()));
                writeXlsxCell({ws, formats, options}, lxw_row_t(r), lxw_col_t(c), v);
            }
    }
    // libxlsxwriter writes the file only on closing, so this must come before the script that
    // reopens it. It also frees the workbook, its sheets and its formats.
    failIf(workbook_close(book) != LXW_NO_ERROR, "workbook_close: " + path);
    // The serials were already shifted by xlsxSerial; the script only sets the flag that tells
    // readers so, and the two must agree. A workbook with neither need is left as libxlsxwriter
    // made it, and Python is not started.
    if (errors || options.dates1904)
        runPython({"-c", kXlsxFinishScript, path, options.dates1904 ? "1" : "0"}, {}, "xlsx");
}

void writeWorkbook(const QString& path, const QList<SheetRows>& sheets, const WorkbookOptions& options)
{
    // A path ending in ".xlsx" does not end in ".xls", so it goes to libxlsxwriter, as does any
    // other suffix.
    if (path.endsWith(".xls", Qt::CaseInsensitive))
        writeXls(path, sheets, options);
    else
        writeXlsx(path, sheets, options);
}

} // namespace faunora::test
