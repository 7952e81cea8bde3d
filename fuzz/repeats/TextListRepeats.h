#pragma once
// Small text lists, each repeating one element the line reader reads (lines, empty lines, long lines,
// line ends of either kind) as often as it takes to pass the bounds of a text list or to fill them, for
// the tests of its bounds.
#include "platform/Text1252.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace faunora::repeats {

struct TextListRepeat {
    QString what;
    std::function<QByteArray()> make; // made only when asked for (some hold tens of megabytes)
    bool read = false;                // within the bounds
    qsizetype lines = 0;              // the lines a list read gives
};

// `line` `times` times, each followed by `end`.
inline QByteArray repeatedLines(const QByteArray& line, qint64 times, const QByteArray& end = "\r\n")
{
    return (line + end).repeated(times);
}

inline QList<TextListRepeat> textListRepeats()
{
    constexpr qsizetype kLines = kTextListLines;
    constexpr qint64 kCharacters = kTextListCharacters;
    // A code and its quantity, as a collector writes them.
    const QByteArray count = "7891000100103;1";
    return {
        {"empty lines, the bound filled", [] { return repeatedLines({}, kLines); }, true, kLines},
        {"empty lines, past the bound", [] { return repeatedLines({}, kLines + 1); }, false},
        {"empty lines ended by LF alone, past the bound", [] { return repeatedLines({}, kLines + 1, "\n"); }, false},
        {"a hundred megabytes of empty lines", [] { return repeatedLines({}, 50000000); }, false},
        {"count lines, the bound filled", [count] { return repeatedLines(count, kLines); }, true, kLines},
        {"count lines, past the bound", [count] { return repeatedLines(count, kLines + 1); }, false},
        {"long lines, the characters filled", [] { return repeatedLines(QByteArray(kCharacters / 1000, 'x'), 1000); }, true, 1000},
        {"long lines, past the characters", [] { return repeatedLines(QByteArray(kCharacters / 1000, 'x'), 1001); }, false},
        {"one line past the characters, without its end", [] { return QByteArray(kCharacters + 1, 'x'); }, false},
        {"carriage returns alone", [] { return QByteArray(kCharacters + 2, '\r'); }, false},
    };
}

} // namespace faunora::repeats
