/*
 * Validates, normalises and keeps the metadata of a PNG image and writes it out as chunks. A
 * property ID is a single bit, and the same bit in m_present records whether the property is set;
 * getters, removal and chunk writers go by that bit rather than by the stored value. Standard
 * texts sit in an array indexed by the bit's position, while custom keywords live in a list
 * searched by name. A custom keyword that spells a standard one is redirected to the standard
 * slot, so the list holds only other names.
 */
#include "imaging/writers/PngProperties.h"

#include "imaging/writers/PngChunkStream.h"
#include "imaging/writers/PngZlib.h"
#include "imaging/writers/WriterSupport.h"

#include <QLocale>
#include <QObject>
#include <cmath>
#include <limits>

namespace faunora {

namespace {

// The order is tied to the ID bits: entry i belongs to ID 1 << i, so 16 (bit 4) is "Creation
// Time". Reordering the table would put texts under the wrong keyword.
constexpr const char* kKeywords[10] = {"Title",    "Author",     "Description", "Copyright", "Creation Time",
                                       "Software", "Disclaimer", "Warning",     "Source",    "Comment"};

bool isObject(const QVariant& v)
{
    return v.metaType().flags().testFlag(QMetaType::PointerToQObject) || v.canConvert<QObject*>();
}

// Whole number in the 32-bit signed range, as the original's conversion to Long demanded.
bool toInt32(const QVariant& v, int32_t& out)
{
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    // Rounding comes before the range test, so a fraction that rounds onto a limit still passes.
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(d);
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        return false;
    out = int32_t(r);
    return true;
}

// A date-time given as such, or as a text in one of the forms people type here.
bool toDateTime(const QVariant& v, QDateTime& out)
{
    if (v.metaType().id() == QMetaType::QDateTime) {
        out = v.toDateTime();
    } else if (v.metaType().id() == QMetaType::QDate) {
        out = QDateTime(v.toDate(), QTime(0, 0));
    } else if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The first form that fits the whole text wins. Slashed dates are read day first, so
        // 03/04/2024 is 3 April; a form without a time gives midnight.
        for (const char* f : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
                              "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
            out = QDateTime::fromString(s, QString::fromLatin1(f));
            if (out.isValid())
                break;
        }
    } else {
        return false;
    }
    if (!out.isValid())
        return false;
    // Rebuilding from the clock fields drops milliseconds, which the tIME chunk has no room for.
    out = QDateTime(out.date(), QTime(out.time().hour(), out.time().minute(), out.time().second()));
    return true;
}

std::vector<uint8_t> latin1(const QString& s)
{
    QByteArray b = s.toLatin1(); // characters beyond Latin-1 become '?'
    return std::vector<uint8_t>(b.begin(), b.end());
}

void writeText(PngChunkStream& out, const QString& keyword, const QString& text)
{
    std::vector<uint8_t> data = latin1(keyword);
    // The zero byte separates keyword and text; the text itself has no terminator, as the chunk
    // length ends it.
    data.push_back(0);
    std::vector<uint8_t> t = latin1(text);
    data.insert(data.end(), t.begin(), t.end());
    out.writeChunk("tEXt", data);
}

} // namespace

bool PngProperties::IsPropertyID(int id)
{
    // A valid ID has exactly one bit set: 6 & 5 is 4, so 6 is refused, while 8 & 7 is 0. This lets
    // the ID serve directly as a mask for m_present.
    return id >= 1 && id <= 8192 && (id & (id - 1)) == 0;
}

int PngProperties::standardIndex(int id)
{
    if (id < 1 || id > 512 || (id & (id - 1)) != 0)
        return -1;
    // The position of the single set bit is the array index: 512 gives 9. The test above also
    // keeps 0 out, for which the builtin is undefined.
    return __builtin_ctz(unsigned(id));
}

const char* PngProperties::standardKeyword(int id)
{
    int i = standardIndex(id);
    return i < 0 ? nullptr : kKeywords[i];
}

QDateTime PngProperties::DayZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString PngProperties::NormalizeText(const QString& text)
{
    if (text.isEmpty())
        return text;
    // The length limit applies before line ends are unified, so the result can be shorter than the
    // limit. If the cut splits a CR LF pair, the remaining CR still becomes a line feed below.
    QString t = text.left(kMaxTextLength);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One control character other than tab or line feed discards the whole text, not just that
    // character.
    for (QChar c : t)
        if (c.unicode() < 32 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            return QString();
    return t;
}

int PngProperties::StandardKeywordID(const QString& keyword)
{
    for (int i = 0; i < 10; ++i)
        if (keyword.compare(QLatin1String(kKeywords[i]), Qt::CaseInsensitive) == 0)
            return 1 << i;
    return -1;
}

int PngProperties::CleanKeyword(QString& keyword)
{
    if (keyword.isEmpty())
        return 0;
    // The cut to 79 characters comes first, so leading and repeated spaces count towards the limit
    // even though they are removed afterwards.
    QString k = keyword.left(kMaxKeywordLength);
    k.replace(QChar(160), QLatin1Char(' '));
    // Trim and reduce runs of spaces (spaces only; other characters are judged below).
    QString cleaned;
    bool pendingSpace = false;
    for (QChar c : k) {
        if (c == QLatin1Char(' ')) {
            // A space is only remembered here and written when another character follows. Leading
            // spaces are dropped because cleaned is still empty, and trailing ones because nothing
            // follows: "  My   Key " becomes "My Key".
            pendingSpace = !cleaned.isEmpty();
            continue;
        }
        if (pendingSpace)
            cleaned += QLatin1Char(' ');
        pendingSpace = false;
        cleaned += c;
    }
    for (QChar c : cleaned) {
        ushort u = c.unicode();
        if (!((u >= 32 && u <= 126) || (u >= 161 && u <= 255))) {
            keyword.clear();
            return 0;
        }
    }
    keyword = cleaned;
    if (keyword.isEmpty())
        return 0;
    return StandardKeywordID(keyword);
}

int PngProperties::findCustom(const QString& keyword, Qt::CaseSensitivity cs) const
{
    for (size_t i = 0; i < m_custom.size(); ++i)
        if (m_custom[i].first.compare(keyword, cs) == 0)
            return int(i);
    return -1;
}

bool PngProperties::setStandard(int id, const QVariant& value)
{
    if (!value.canConvert<QString>())
        return false;
    // The present bit is set even when the normalised text is empty, so the property then counts
    // as set and is saved with an empty text. The ID must be a standard one, or the index would be
    // -1.
    m_texts[size_t(standardIndex(id))] = NormalizeText(value.toString());
    m_present |= uint32_t(id);
    return true;
}

bool PngProperties::SetProperty(int PropertyID, const QVariant& PropertyValue, const QString& Caption_Misc)
{
    if (!IsPropertyID(PropertyID) || !PropertyValue.isValid() || PropertyValue.isNull() || isObject(PropertyValue))
        return false;
    if (standardIndex(PropertyID) >= 0)
        return setStandard(PropertyID, PropertyValue);

    switch (PropertyID) {
    case CustomKeyword: {
        QString keyword = Caption_Misc;
        int kind = CleanKeyword(keyword);
        if (kind == 0)
            return false;
        if (kind > 0)
            return setStandard(kind, PropertyValue);
        if (!PropertyValue.canConvert<QString>())
            return false;
        QString text = NormalizeText(PropertyValue.toString());
        int at = findCustom(keyword, Qt::CaseInsensitive);
        // A match that differs only in case replaces both text and spelling, which matters because
        // removal compares case-sensitively. After "Camera", setting "CAMERA" leaves one entry,
        // removable only as "CAMERA".
        if (at >= 0)
            m_custom[size_t(at)] = {keyword, text};
        else
            m_custom.emplace_back(keyword, text);
        break;
    }
    case ModificationTime: {
        QDateTime t;
        if (!toDateTime(PropertyValue, t))
            return false;
        m_time = t;
        break;
    }
    case BackgroundColour:
    case FilterChoice: {
        int32_t v;
        if (!toInt32(PropertyValue, v))
            return false;
        // The mask keeps the three colour bytes, so -1 is stored as 0xFFFFFF and a set colour
        // can't be confused with the -1 that GetProperty returns for none. The filter choice is
        // kept as given; FilterRows treats values outside 0 to 6 as 0.
        if (PropertyID == BackgroundColour)
            m_background = uint32_t(v) & 0xFFFFFFu;
        else
            m_filterChoice = v;
        break;
    }
    default:
        return false;
    }
    // Reached only after a value was stored; the failing paths return earlier and leave the
    // present bits alone.
    m_present |= uint32_t(PropertyID);
    return true;
}

bool PngProperties::RemoveProperty(int PropertyID, const QString& Caption_Misc)
{
    if (!IsPropertyID(PropertyID) || (m_present & uint32_t(PropertyID)) == 0)
        return false;
    if (standardIndex(PropertyID) >= 0) {
        m_texts[size_t(standardIndex(PropertyID))].clear();
        m_present &= ~uint32_t(PropertyID);
        return true;
    }
    switch (PropertyID) {
    case CustomKeyword: {
        QString keyword = Caption_Misc;
        int kind = CleanKeyword(keyword);
        if (kind == 0)
            return false;
        if (kind > 0)
            return RemoveProperty(kind, QString());
        // Removal needs the stored spelling; the last entry takes the removed one's place.
        int at = findCustom(keyword, Qt::CaseSensitive);
        if (at < 0)
            return false;
        // This changes the order in which the texts are saved: removing A from A, B, C leaves C,
        // B.
        m_custom[size_t(at)] = m_custom.back();
        m_custom.pop_back();
        // The shared bit stands for the whole list, so it goes only with the last entry.
        if (m_custom.empty())
            m_present &= ~uint32_t(CustomKeyword);
        return true;
    }
    case ModificationTime:
        m_time = QDateTime();
        break;
    case FilterChoice:
        m_filterChoice = 0;
        break;
    // The background keeps its old value here; clearing its present bit is what hides it, so
    // hasBackground must be checked before background is used.
    default:
        break;
    }
    m_present &= ~uint32_t(PropertyID);
    return true;
}

QVariant PngProperties::GetProperty(int PropertyID, const QString& Caption_Misc) const
{
    if (!IsPropertyID(PropertyID))
        return QVariant();
    if (standardIndex(PropertyID) >= 0)
        return (m_present & uint32_t(PropertyID)) ? m_texts[size_t(standardIndex(PropertyID))] : QString();
    switch (PropertyID) {
    case CustomKeyword: {
        if ((m_present & CustomKeyword) == 0)
            return QString();
        QString keyword = Caption_Misc;
        int kind = CleanKeyword(keyword);
        if (kind == 0)
            return QString();
        if (kind > 0)
            return GetProperty(kind, QString());
        int at = findCustom(keyword, Qt::CaseInsensitive);
        return at < 0 ? QString() : m_custom[size_t(at)].second;
    }
    case ModificationTime:
        return (m_present & ModificationTime) ? m_time : DayZero();
    case BackgroundColour:
        return (m_present & BackgroundColour) ? int32_t(m_background) : int32_t(-1);
    case FilterChoice:
        return int32_t(m_filterChoice);
    }
    return QVariant();
}

void PngProperties::WriteKeywordTexts(PngChunkStream& out, bool firstGroup) const
{
    // The two groups exist because the save places title and author ahead of the image data and
    // the others after it. Within a group the chunks follow the order listed here.
    for (int id : firstGroup ? std::vector<int>{Title, Author}
                             : std::vector<int>{Description, Copyright, CreationTime, Software, Disclaimer, Warning,
                                                Source, Comment})
        if (m_present & uint32_t(id))
            writeText(out, QLatin1String(standardKeyword(id)), m_texts[size_t(standardIndex(id))]);
}

void PngProperties::WriteTimeChunk(PngChunkStream& out) const
{
    if ((m_present & ModificationTime) == 0)
        return;
    std::vector<uint8_t> data;
    // The year takes two bytes, high byte first, and the other fields one each: 2024 is stored as
    // 7, 232.
    PutBE16(data, unsigned(m_time.date().year()));
    data.push_back(uint8_t(m_time.date().month()));
    data.push_back(uint8_t(m_time.date().day()));
    data.push_back(uint8_t(m_time.time().hour()));
    data.push_back(uint8_t(m_time.time().minute()));
    data.push_back(uint8_t(m_time.time().second()));
    out.writeChunk("tIME", data);
}

void PngProperties::WriteCustomTexts(PngChunkStream& out) const
{
    if ((m_present & CustomKeyword) == 0)
        return;
    for (const auto& [keyword, text] : m_custom) {
        // The limit counts characters and is exclusive: 1024 go out plain, 1025 are compressed. If
        // compression fails, control falls through to the plain chunk, so the text is still
        // written.
        if (text.size() > kCompressAbove) {
            std::vector<uint8_t> raw = latin1(text), packed;
            if (PngZlib::ZlibCompress(raw.data(), raw.size(), packed)) {
                std::vector<uint8_t> data = latin1(keyword);
                data.push_back(0);
                data.push_back(0); // compression method: deflate
                data.insert(data.end(), packed.begin(), packed.end());
                out.writeChunk("zTXt", data);
                continue;
            }
        }
        writeText(out, keyword, text);
    }
}

void PngProperties::WriteBackgroundChunk(PngChunkStream& out, int colourType, int paletteIndex) const
{
    if ((m_present & BackgroundColour) == 0)
        return;
    const uint8_t r = uint8_t(m_background), g = uint8_t(m_background >> 8), b = uint8_t(m_background >> 16);
    std::vector<uint8_t> data;
    switch (colourType) {
    // Grey and RGB values take two bytes per sample in this chunk whatever the bit depth, hence
    // the leading zeros; a palette image stores one index byte instead.
    case 0:
        data = {0, r};
        break;
    case 3:
        if (paletteIndex < 0)
            return; // not in a full palette: no chunk
        data = {uint8_t(paletteIndex)};
        break;
    default:
        data = {0, r, 0, g, 0, b};
        break;
    }
    out.writeChunk("bKGD", data);
}

} // namespace faunora
