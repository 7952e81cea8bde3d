/*
 * Loads a store's day into a fixed array of lines and writes single lines back, each write being
 * one conditional statement whose row count tells whether it took effect. A line obtained from
 * diaryLines is what changeDiaryLine and deleteDiaryLine need, because its row key and text form
 * their condition. Loading and adding share one test of what occupies a line, so a line shown
 * empty can be added to. The store and title texts come from constant tables indexed by number.
 */
#include "clinic/ClinicDiary.h"

#include "platform/LocalDb.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kDiaryFile = QStringLiteral("AGENDA_TOSA");

const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                               "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
// Monday first, as QDate::dayOfWeek counts; the names have always been written without accents.
const char* const kWeekdays[] = {"Segunda Feira", "Terca Feira", "Quarta Feira", "Quinta Feira",
                                 "Sexta Feira", "Sabado", "Domingo"};

struct DiaryStore {
    const char* shown; // the list's text when the diary opens on the store
    const char* entry; // the list's entry
};
// The position is the store number less one, and the two digits of `entry` must give that same
// number, since diaryStoreOfEntry reads the store back from them.
const DiaryStore kStores[] = {
    {"1-Cascata", "01 - Cascata"},       {"2-Fn Alameda", "02 - FN Alameda"}, {"3-Pomarina", "03 - Pomarena"},
    {"4-Figueiral", "04 - Figueiral"},   {"5-Serrana", "05 - Serrana"},       {"6-Girassou", "06 - Girassou"},
    {"7-Bosquinho", "07 - Bosquinho"},   {"8-JdMirante", "08 - JdMirante"},   {"9-Velmora", "09 - Velmora"},
    {"10-Tarvina", "10 - Tarvina"},      {"11-Ribeirinha", "11 - Ribeirinha"}, {"12-Campestre", "12 - Campestre"},
    {"13-Brisola", "13 - Brisola"},      {"14-Colinas", "14 - Colinas"},
};

// Rows are written and searched with this one text form of the day; another format in either place
// would make them miss each other.
QString isoDay(const QDate& day) { return day.toString(Qt::ISODate); }

// A line is taken by a row with a text; an empty row (which no screen writes) neither shows nor holds it.
const QString kHoldsText = QStringLiteral("COALESCE(memo, '') <> ''");

// The row shown, still on its store, day and line with the text shown.
const QString kRowShown = QStringLiteral("ID = ? AND LOJA = ? AND data = ? AND indice = ? AND memo = ?");
// The order must match the placeholders of kRowShown. `row` is dereferenced unchecked, so callers
// first turn away a line without one.
QVariantList rowShown(const DiaryLine& shown)
{
    return {*shown.row, shown.store, isoDay(shown.day), shown.line, shown.text};
}

} // namespace

QString diaryTitle(const QDate& day)
{
    // The day must be valid: an invalid QDate has month 0, which would index before the table.
    return QStringLiteral("%1 de %2 de %3 - %4")
        .arg(day.toString(QStringLiteral("dd")), QString::fromUtf8(kMonths[day.month() - 1]),
             day.toString(QStringLiteral("yyyy")), QString::fromUtf8(kWeekdays[day.dayOfWeek() - 1]));
}

QStringList diaryStoreEntries()
{
    QStringList entries;
    for (const DiaryStore& s : kStores)
        entries << QString::fromUtf8(s.entry);
    // Surgery has no place in kStores; its "00" reads back as store 0.
    entries << QStringLiteral("00 - CIRURGIA");
    return entries;
}

QString diaryStoreText(int store)
{
    return store >= 1 && store <= int(std::size(kStores)) ? QString::fromUtf8(kStores[store - 1].shown) : QString();
}

// "07 - Bosquinho" gives "07", hence 7.
int diaryStoreOfEntry(const QString& entry) { return int(Val(entry.left(2))); }

DiaryDay diaryLines(int store, const QDate& day)
{
    DiaryDay lines;
    // Lines without a row keep their store, day and number, and their empty `row` makes a change
    // or cancellation return false.
    for (int n = 1; n <= kDiaryLines; ++n)
        lines[size_t(n - 1)] = {store, day, n, QString(), std::nullopt};
    LocalDb db(kDiaryFile);
    // Rows arrive oldest first and each overwrites the one before on its line, so the last entered
    // stays. An `indice` outside 1 to 20 is skipped, as it has no place in the array.
    QSqlQuery q = db.query(QStringLiteral("SELECT indice, memo, ID FROM VET WHERE LOJA = ? AND data = ? AND %1 ORDER BY rowid")
                               .arg(kHoldsText),
                           {store, isoDay(day)});
    while (q.next()) {
        const int line = q.value(0).toInt();
        if (line >= 1 && line <= kDiaryLines)
            lines[size_t(line - 1)] = {store, day, line, q.value(1).toString(), q.value(2).toLongLong()};
    }
    return lines;
}

std::optional<QString> addDiaryLine(int store, const QDate& day, int line, const QString& text)
{
    LocalDb db(kDiaryFile);
    const QVariantList where{store, isoDay(day), line};
    const QString taken = QStringLiteral("FROM VET WHERE LOJA = ? AND data = ? AND indice = ? AND %1").arg(kHoldsText);
    // The four inserted values are bound first, then `where` for the NOT EXISTS test; the same
    // list serves the query below.
    const int added = db.execute(QStringLiteral("INSERT INTO VET (data, indice, memo, LOJA) SELECT ?, ?, ?, ? "
                                                "WHERE NOT EXISTS (SELECT 1 %1)")
                                     .arg(taken),
                                 QVariantList{isoDay(day), line, text, store} + where);
    // If the other row is deleted before the query below runs, the result is an empty text, not
    // nullopt: still nothing was written.
    if (added == 1)
        return std::nullopt;
    // What the diary now shows on the line.
    return db.scalar(QStringLiteral("SELECT memo %1 ORDER BY rowid DESC LIMIT 1").arg(taken), where).toString();
}

bool changeDiaryLine(const DiaryLine& shown, const QString& text)
{
    if (!shown.row)
        return false;
    LocalDb db(kDiaryFile);
    // If the screen shows "Rex 10h" and another computer has made it "Rex 11h", the memo test
    // matches no row and the result is false.
    return db.execute(QStringLiteral("UPDATE VET SET memo = ? WHERE ") + kRowShown, QVariantList{text} + rowShown(shown)) == 1;
}

bool deleteDiaryLine(const DiaryLine& shown)
{
    if (!shown.row)
        return false;
    LocalDb db(kDiaryFile);
    // Only the row shown goes; an older second row on the same line stays and appears at the next
    // load.
    return db.execute(QStringLiteral("DELETE FROM VET WHERE ") + kRowShown, rowShown(shown)) == 1;
}

} // namespace faunora
