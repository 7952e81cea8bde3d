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
using DiaryDay = std::array<QString, kDiaryLines>; // [n - 1] = line n

// "07 de MARÇO de 2024 - Quinta Feira".
QString diaryTitle(const QDate& day);

// The entries of the store list ("01 - Cascata" ... "14 - Colinas", "00 - CIRURGIA" last), the text
// the list shows for a store when the diary opens (empty outside 1 to 14), and the store of an entry
// (the value of its first two characters).
QStringList diaryStoreEntries();
QString diaryStoreText(int store);
int diaryStoreOfEntry(const QString& entry);

// The lines of a store's day; where two rows share a line, the one entered last shows.
DiaryDay diaryLines(int store, const QDate& day);
// The row of a line (the first entered, where there are two), or none.
std::optional<qint64> diaryRow(int store, const QDate& day, int line);
void addDiaryLine(int store, const QDate& day, int line, const QString& text);
void changeDiaryLine(qint64 row, int store, const QDate& day, int line, const QString& text);
void deleteDiaryLine(qint64 row);

} // namespace faunora
