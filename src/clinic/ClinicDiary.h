#pragma once
// The clinic diary (table VET of AGENDA_TOSA): 20 free-text lines a store and day, store 0 being the
// surgery diary; the store list of the diary screen and its day title.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace faunora {

constexpr int kDiaryLines = 20;

// A line as the diary shows it: its store, day and line, its text and the row it comes from (none
// for an empty line). The screen changes or cancels that row by its key, so a second row an older file
// may hold for the same line is never the one rewritten; and only while the row is still that line of
// that store and day, since the file gives a deleted newest row's key to the next row written.
struct DiaryLine {
    int store = 0;
    QDate day;
    int line = 0;
    QString text;
    std::optional<qint64> row;
};
using DiaryDay = std::array<DiaryLine, kDiaryLines>; // [n - 1] = line n

// "07 de MARÇO de 2024 - Quinta Feira".
QString diaryTitle(const QDate& day);

// The entries of the store list ("01 - Cascata" ... "14 - Colinas", "00 - CIRURGIA" last), the text
// the list shows for a store when the diary opens (empty outside 1 to 14), and the store of an entry
// (the value of its first two characters).
QStringList diaryStoreEntries();
QString diaryStoreText(int store);
int diaryStoreOfEntry(const QString& entry);

// The lines of a store's day; where two rows share a line (an older file), the one entered last shows.
DiaryDay diaryLines(int store, const QDate& day);

// Writes the text on an empty line: the look and the write are one statement, so two computers adding
// to the same line at once cannot both write it. Returns the text the line holds when another computer
// took it first (and nothing was written); none when the text was written.
std::optional<QString> addDiaryLine(int store, const QDate& day, int line, const QString& text);
// Change or cancel the row the screen shows, only while it is still that line of that store and day
// with the text shown: false (and nothing written) when another computer changed or cancelled it
// meanwhile, or the line shown is empty.
bool changeDiaryLine(const DiaryLine& shown, const QString& text);
bool deleteDiaryLine(const DiaryLine& shown);

} // namespace faunora
