#pragma once
// Hostile .xlsx files made small: a sound little workbook one of whose parts repeats one element the
// reader reads, many times or with a long text, deflated as it is written, so that a file of a few
// hundred kilobytes inflates to more than the reader's budget allows. The tests of the reader's bounds
// read each one and hold the reader to its budget, its time and its memory.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <utility>
#include <zlib.h>

#include "fuzz/repeats/XmlRepeats.h"

namespace faunora::repeats {

// A part as a head, a unit repeated `times` times, and a tail; never held whole.
struct RepeatedPart {
    QByteArray head, unit, tail;
    qint64 times = 0;
};

namespace xlsx_detail {

inline void littleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The part deflated as it is written, with its checksum and size.
struct Deflated {
    QByteArray data;
    quint32 crc = 0;
    qint64 size = 0;
};

class Deflater {
public:
    Deflater() { deflateInit2(&m_z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY); }
    ~Deflater() { deflateEnd(&m_z); }
    void add(const QByteArray& bytes, int flush = Z_NO_FLUSH)
    {
        m_out.crc = quint32(crc32(m_out.crc, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
        m_out.size += bytes.size();
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        m_z.avail_in = uInt(bytes.size());
        char buffer[1 << 16];
        do {
            m_z.next_out = reinterpret_cast<Bytef*>(buffer);
            m_z.avail_out = sizeof buffer;
            deflate(&m_z, flush);
            m_out.data.append(buffer, qsizetype(sizeof buffer - m_z.avail_out));
        } while (m_z.avail_out == 0);
    }
    Deflated finish()
    {
        add({}, Z_FINISH);
        return m_out;
    }

private:
    z_stream m_z{};
    Deflated m_out;
};

inline Deflated deflated(const RepeatedPart& part)
{
    Deflater d;
    d.add(part.head);
    // The unit in batches of about a megabyte.
    const qint64 perBatch = qMax<qint64>(1, (1 << 20) / qMax<qsizetype>(1, part.unit.size()));
    const QByteArray batch = part.unit.repeated(qsizetype(qMin(perBatch, part.times)));
    qint64 left = part.times;
    for (; left >= perBatch && !batch.isEmpty(); left -= perBatch)
        d.add(batch);
    d.add(part.unit.repeated(qsizetype(left)));
    d.add(part.tail);
    return d.finish();
}

} // namespace xlsx_detail

// A zip of the members (name, part), each deflated.
inline QByteArray zipOf(const QList<std::pair<QString, RepeatedPart>>& members)
{
    using namespace xlsx_detail;
    QByteArray zip, directory;
    for (const auto& [name, part] : members) {
        const Deflated d = deflated(part);
        const QByteArray fileName = name.toUtf8();
        const quint32 offset = quint32(zip.size());
        QByteArray common;
        littleEndian(common, 20, 2);       // version needed
        littleEndian(common, 0, 2);        // flags
        littleEndian(common, Z_DEFLATED, 2);
        littleEndian(common, 0, 4);        // time and date
        littleEndian(common, d.crc, 4);
        littleEndian(common, quint32(d.data.size()), 4);
        littleEndian(common, quint32(d.size), 4);
        littleEndian(common, quint32(fileName.size()), 2);
        littleEndian(common, 0, 2);        // extra
        littleEndian(zip, 0x04034b50, 4);
        zip += common + fileName + d.data;
        littleEndian(directory, 0x02014b50, 4);
        littleEndian(directory, 20, 2);    // made by
        directory += common;
        littleEndian(directory, 0, 2);     // comment
        littleEndian(directory, 0, 2);     // disk
        littleEndian(directory, 0, 2);     // internal attributes
        littleEndian(directory, 0, 4);     // external attributes
        littleEndian(directory, offset, 4);
        directory += fileName;
    }
    QByteArray end;
    littleEndian(end, 0x06054b50, 4);
    littleEndian(end, 0, 4);
    littleEndian(end, quint32(members.size()), 2);
    littleEndian(end, quint32(members.size()), 2);
    littleEndian(end, quint32(directory.size()), 4);
    littleEndian(end, quint32(zip.size()), 4);
    littleEndian(end, 0, 2);
    return zip + directory + end;
}

// The parts of a small sound workbook: one sheet "Pedidos" with a header row of shared strings
// (one of them rich text with a reading aid) and a row of a number and a date.
namespace xlsx_parts {
inline const QByteArray kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
inline const QByteArray kWorkbookHead =
    "<workbook " + kMain + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
inline const QByteArray kSheets = "<sheets><sheet name=\"Pedidos\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
inline const QByteArray kWorkbook = kWorkbookHead + "<workbookPr date1904=\"false\"/>" + kSheets + "</workbook>";
inline const QByteArray kRelationsHead = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>";
inline const QByteArray kRelations = kRelationsHead + "</Relationships>";
inline const QByteArray kNumFmts = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>";
inline const QByteArray kCellXfs = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>";
inline const QByteArray kStyles = "<styleSheet " + kMain + ">" + kNumFmts + kCellXfs + "</styleSheet>";
inline const QByteArray kStringsHead = "<sst " + kMain + "><si><t>Codigo</t></si>";
inline const QByteArray kStrings = kStringsHead + "<si><r><t>Ra</t></r><r><rPr><b/></rPr><t>\xC3\xA7\xC3\xA3o</t></r>"
                                                  "<rPh sb=\"0\" eb=\"1\"><t>ra</t></rPh></si></sst>";
inline const QByteArray kSheetHead = "<worksheet " + kMain + "><sheetData>"
                                     "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>";
inline const QByteArray kSheetTail = "</sheetData></worksheet>";
inline const QByteArray kSheet = kSheetHead + "<row r=\"2\"><c r=\"A2\"><v>12</v></c><c r=\"B2\" s=\"1\"><v>45000</v></c></row>"
                                 + kSheetTail;
} // namespace xlsx_parts

// The workbook whose part `name` is `part` and the others as in xlsx_parts.
inline QByteArray workbookWith(const QString& name, const RepeatedPart& part)
{
    using namespace xlsx_parts;
    const QList<std::pair<QString, QByteArray>> sound = {
        {"xl/workbook.xml", kWorkbook},       {"xl/_rels/workbook.xml.rels", kRelations},
        {"xl/styles.xml", kStyles},           {"xl/sharedStrings.xml", kStrings},
        {"xl/worksheets/sheet1.xml", kSheet},
    };
    QList<std::pair<QString, RepeatedPart>> members;
    for (const auto& [member, bytes] : sound)
        members.append({member, member == name ? part : RepeatedPart{bytes, {}, {}, 0}});
    return zipOf(members);
}

struct XlsxRepeat {
    QString what; // the element repeated and where, for messages
    QByteArray file;
};

// Every element the .xlsx reader reads, each repeated `times` times at its place, each time with a
// text of `textLength` characters (in its content, or in an attribute where it holds none); and an
// element whose prefix is looked up through many namespace declarations in scope, or that declares
// namespaces itself, repeated the same way.
inline QList<XlsxRepeat> xlsxRepeats(qint64 times, qint64 textLength)
{
    using namespace xlsx_parts;
    const QByteArray row2 = "<row r=\"2\">", rowEnd = "</row>" + kSheetTail;
    // Namespace declarations: past the bound on those in scope (63 levels of 63, as a hostile part
    // declares them), and just within it (the part's own default namespace and 7 levels of 9), with an
    // element whose prefix is looked up through all of them repeated after them.
    const NamespaceNesting hostile = namespacesInScope(63, 63), within = namespacesInScope(7, 9);
    const struct {
        const char* what;
        const char* part;
        QByteArray head, unit, tail;
    } cases[] = {
        {"prefixed element under 63 levels of 63 namespaces", "xl/sharedStrings.xml", kStringsHead + hostile.head,
         prefixedElement("@"), hostile.tail + "</sst>"},
        {"prefixed element under 64 namespaces", "xl/sharedStrings.xml", kStringsHead + within.head, prefixedElement("@"),
         within.tail + "</sst>"},
        {"prefixed cell under 64 namespaces", "xl/worksheets/sheet1.xml", kSheetHead + within.head + row2,
         "<c q0000:a=\"@\"><v>1</v></c>", rowEnd.left(rowEnd.indexOf("</sheetData>")) + within.tail + kSheetTail},
        {"element declaring namespaces", "xl/worksheets/sheet1.xml", kSheetHead + row2,
         "<c xmlns:p=\"urn:@\" xmlns:q=\"urn:q\" p:a=\"\"><v>1</v></c>", rowEnd},
        {"sheet", "xl/workbook.xml", kWorkbookHead + "<sheets>", "<sheet name=\"@\" sheetId=\"1\" r:id=\"rId1\"/>", "</sheets></workbook>"},
        {"workbookPr", "xl/workbook.xml", kWorkbookHead, "<workbookPr date1904=\"false\" codeName=\"@\"/>", kSheets + "</workbook>"},
        {"sheets", "xl/workbook.xml", kWorkbookHead, "<sheets>@</sheets>", kSheets + "</workbook>"},
        {"Relationship", "xl/_rels/workbook.xml.rels", kRelationsHead, "<Relationship Id=\"rId2\" Target=\"@\"/>", "</Relationships>"},
        {"numFmt", "xl/styles.xml", "<styleSheet " + kMain + "><numFmts>", "<numFmt numFmtId=\"165\" formatCode=\"@\"/>",
         "</numFmts>" + kCellXfs + "</styleSheet>"},
        {"xf", "xl/styles.xml", "<styleSheet " + kMain + ">" + kNumFmts + "<cellXfs>", "<xf numFmtId=\"164\" applyNumberFormat=\"@\"/>",
         "</cellXfs></styleSheet>"},
        {"cellXfs", "xl/styles.xml", "<styleSheet " + kMain + ">" + kNumFmts, "<cellXfs>@</cellXfs>", kCellXfs + "</styleSheet>"},
        {"si", "xl/sharedStrings.xml", kStringsHead, "<si><t>@</t></si>", "</sst>"},
        {"t of a shared string", "xl/sharedStrings.xml", kStringsHead + "<si>", "<t>@</t>", "</si></sst>"},
        {"r of a shared string", "xl/sharedStrings.xml", kStringsHead + "<si>", "<r><rPr><b/></rPr><t>@</t></r>", "</si></sst>"},
        {"rPh of a shared string", "xl/sharedStrings.xml", kStringsHead + "<si><t>a</t>", "<rPh sb=\"0\" eb=\"1\"><t>@</t></rPh>",
         "</si></sst>"},
        {"row", "xl/worksheets/sheet1.xml", kSheetHead, "<row spans=\"@\"/>", kSheetTail},
        {"c of a number", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c><v>1@</v></c>", rowEnd},
        {"c of a text without a type", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c><v>x@</v></c>", rowEnd},
        {"c of a shared string", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c t=\"s\"><v>0@</v></c>", rowEnd},
        {"c of a text", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c t=\"str\"><v>@</v></c>", rowEnd},
        {"c of an inline string", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c t=\"inlineStr\"><is><t>@</t></is></c>", rowEnd},
        {"c of a boolean", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c t=\"b\"><v>1@</v></c>", rowEnd},
        {"c of an error", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c t=\"e\"><v>#N/A@</v></c>", rowEnd},
        {"c of a date", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c s=\"1\"><v>4@</v></c>", rowEnd},
        {"c of a formula", "xl/worksheets/sheet1.xml", kSheetHead + row2, "<c><f>@</f><v>1</v></c>", rowEnd},
        {"c of many attributes", "xl/worksheets/sheet1.xml", kSheetHead + row2,
         "<c a0=\"@\" a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" b0=\"\" b1=\"\" b2=\"\" b3=\"\" b4=\"\" "
         "b5=\"\" b6=\"\" b7=\"\" b8=\"\" b9=\"\" c0=\"\" c1=\"\" c2=\"\" c3=\"\" c4=\"\" c5=\"\" c6=\"\" c7=\"\" c8=\"\" c9=\"\" "
         "d0=\"\" d1=\"\" d2=\"\" d3=\"\" d4=\"\" d5=\"\" d6=\"\" d7=\"\" d8=\"\" d9=\"\" e0=\"\" e1=\"\" e2=\"\" e3=\"\" e4=\"\" "
         "e5=\"\" e6=\"\" e7=\"\" e8=\"\" e9=\"\" f0=\"\" f1=\"\" f2=\"\" f3=\"\" f4=\"\" f5=\"\" f6=\"\" f7=\"\" f8=\"\" f9=\"\" "
         "g0=\"\" g1=\"\" g2=\"\"><v>1</v></c>",
         rowEnd},
        {"v of a cell", "xl/worksheets/sheet1.xml", kSheetHead + row2 + "<c t=\"str\">", "<v>@</v>", "</c>" + rowEnd},
        {"is of a cell", "xl/worksheets/sheet1.xml", kSheetHead + row2 + "<c t=\"inlineStr\">", "<is><t>@</t></is>", "</c>" + rowEnd},
        {"t of an inline string", "xl/worksheets/sheet1.xml", kSheetHead + row2 + "<c t=\"inlineStr\"><is>", "<t>@</t>",
         "</is></c>" + rowEnd},
        {"rPh of an inline string", "xl/worksheets/sheet1.xml", kSheetHead + row2 + "<c t=\"inlineStr\"><is><t>a</t>",
         "<rPh><t>@</t></rPh>", "</is></c>" + rowEnd},
        {"mergeCell after the cells", "xl/worksheets/sheet1.xml", kSheetHead + "</sheetData><mergeCells>",
         "<mergeCell ref=\"@\"/>", "</mergeCells></worksheet>"},
    };
    const QByteArray text = textLength > 0 ? QByteArray(qsizetype(textLength), 'x') : QByteArray("0");
    QList<XlsxRepeat> files;
    for (const auto& c : cases) {
        const RepeatedPart part{c.head, QByteArray(c.unit).replace("@", text), c.tail, times};
        files.append({QString::fromUtf8(c.what), workbookWith(QString::fromLatin1(c.part), part)});
    }
    return files;
}

} // namespace faunora::repeats
