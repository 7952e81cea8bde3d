// README.md's table of modes is where a newcomer learns which letters open what: it names every mode
// the program accepts, no other, with the window each opens and whether the run needs a person.
#include "core/startup/ModeTable.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

struct ReadmeMode {
    QChar mode;
    QString window;
    QString unattended;
};

QStringList cellsOf(const QString& line)
{
    QStringList cells = line.trimmed().split(u'|');
    cells = cells.mid(1, cells.size() - 2);
    for (QString& cell : cells)
        cell = cell.trimmed().remove(u'`');
    return cells;
}

// The rows of the table whose header starts "| mode | window |".
QList<ReadmeMode> readmeModes()
{
    QFile file(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    qsizetype header = 0;
    while (header < lines.size() && !lines[header].startsWith(QLatin1String("| mode | window |")))
        ++header;
    if (header == lines.size())
        return {};
    const qsizetype unattended = cellsOf(lines[header]).indexOf(QLatin1String("unattended"));
    QList<ReadmeMode> modes;
    for (qsizetype i = header + 2; unattended > 1 && i < lines.size() && lines[i].startsWith(u'|'); ++i) {
        const QStringList cells = cellsOf(lines[i]);
        if (cells.size() > unattended && cells[0].size() == 1)
            modes << ReadmeMode{cells[0].at(0), cells[1], cells[unattended]};
    }
    return modes;
}

// What the README's column says of a mode: "yes", "no", or the one option that makes it unattended.
QString attendanceOf(QChar mode)
{
    const QString command = QStringLiteral("A") + mode;
    if (isUnattendedCommand(command))
        return QStringLiteral("yes");
    if (isUnattendedCommand(command + u'A'))
        return QStringLiteral("as ") + command.mid(1) + u'A';
    return QStringLiteral("no");
}

} // namespace

TEST(ReadmeModes, TableNamesEveryModeWithItsWindowAndWhetherItNeedsAPerson)
{
    const QList<ReadmeMode> readme = readmeModes();
    ASSERT_FALSE(readme.isEmpty()) << "README.md has no table headed \"| mode | window |\" with an \"unattended\" column";
    QMap<QChar, ReadmeMode> byMode;
    for (const ReadmeMode& row : readme) {
        EXPECT_FALSE(byMode.contains(row.mode)) << "named twice: " << QString(row.mode).toStdString();
        EXPECT_FALSE(screenForMode(row.mode).isEmpty()) << "a mode the program lacks: " << QString(row.mode).toStdString();
        byMode.insert(row.mode, row);
    }
    for (const RunMode& mode : modeTable()) {
        SCOPED_TRACE(QString(mode.mode).toStdString());
        const auto row = byMode.constFind(mode.mode);
        ASSERT_NE(row, byMode.cend()) << "missing from README.md";
        EXPECT_EQ(row->window, mode.screen);
        EXPECT_EQ(row->unattended, attendanceOf(mode.mode));
    }
}
