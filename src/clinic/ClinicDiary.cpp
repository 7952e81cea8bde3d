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
const DiaryStore kStores[] = {
    {"1-Cascata", "01 - Cascata"},       {"2-Fn Alameda", "02 - FN Alameda"}, {"3-Pomarina", "03 - Pomarena"},
    {"4-Figueiral", "04 - Figueiral"},   {"5-Serrana", "05 - Serrana"},       {"6-Girassou", "06 - Girassou"},
    {"7-Bosquinho", "07 - Bosquinho"},   {"8-JdMirante", "08 - JdMirante"},   {"9-Velmora", "09 - Velmora"},
    {"10-Tarvina", "10 - Tarvina"},      {"11-Ribeirinha", "11 - Ribeirinha"}, {"12-Campestre", "12 - Campestre"},
    {"13-Brisola", "13 - Brisola"},      {"14-Colinas", "14 - Colinas"},
};

QString isoDay(const QDate& day) { return day.toString(Qt::ISODate); }

} // namespace

QString diaryTitle(const QDate& day)
{
    return QStringLiteral("%1 de %2 de %3 - %4")
        .arg(day.toString(QStringLiteral("dd")), QString::fromUtf8(kMonths[day.month() - 1]),
             day.toString(QStringLiteral("yyyy")), QString::fromUtf8(kWeekdays[day.dayOfWeek() - 1]));
}

QStringList diaryStoreEntries()
{
    QStringList entries;
    for (const DiaryStore& s : kStores)
        entries << QString::fromUtf8(s.entry);
    entries << QStringLiteral("00 - CIRURGIA");
    return entries;
}

QString diaryStoreText(int store)
{
    return store >= 1 && store <= int(std::size(kStores)) ? QString::fromUtf8(kStores[store - 1].shown) : QString();
}

int diaryStoreOfEntry(const QString& entry) { return int(Val(entry.left(2))); }

DiaryDay diaryLines(int store, const QDate& day)
{
    DiaryDay lines;
    LocalDb db(kDiaryFile);
    QSqlQuery q = db.query(QStringLiteral("SELECT indice, memo FROM VET WHERE LOJA = ? AND data = ? ORDER BY rowid"),
                           {store, isoDay(day)});
    while (q.next()) {
        const int line = q.value(0).toInt();
        if (line >= 1 && line <= kDiaryLines)
            lines[size_t(line - 1)] = q.value(1).toString();
    }
    return lines;
}

std::optional<qint64> diaryRow(int store, const QDate& day, int line)
{
    LocalDb db(kDiaryFile);
    const QVariant row = db.scalar(QStringLiteral("SELECT ID FROM VET WHERE LOJA = ? AND data = ? AND indice = ? "
                                                  "ORDER BY rowid LIMIT 1"),
                                   {store, isoDay(day), line});
    if (!row.isValid())
        return std::nullopt;
    return row.toLongLong();
}

void addDiaryLine(int store, const QDate& day, int line, const QString& text)
{
    LocalDb db(kDiaryFile);
    db.execute(QStringLiteral("INSERT INTO VET (data, indice, memo, LOJA) VALUES (?, ?, ?, ?)"),
               {isoDay(day), line, text, store});
}

void changeDiaryLine(qint64 row, int store, const QDate& day, int line, const QString& text)
{
    LocalDb db(kDiaryFile);
    db.execute(QStringLiteral("UPDATE VET SET data = ?, indice = ?, memo = ?, LOJA = ? WHERE ID = ?"),
               {isoDay(day), line, text, store, row});
}

void deleteDiaryLine(qint64 row)
{
    LocalDb db(kDiaryFile);
    db.execute(QStringLiteral("DELETE FROM VET WHERE ID = ?"), {row});
}

} // namespace faunora
