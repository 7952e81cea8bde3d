#pragma once
// The modes of the command line (its second character, upper-cased), the screen each opens, whether
// the run is unattended (a batch job that nobody watches) and whether it ends by itself.
#include <QChar>
#include <QList>
#include <QString>

namespace faunora {

enum class Attendance {
    Attended,
    Unattended,
    UnattendedWithOptionA, // unattended when the mode and the third character are, as typed, the mode's letter
                           // and "A" (the automatic runs of "X" and "K": "XA", "KA")
};

struct RunMode {
    QChar mode;
    QString screen; // window name
    Attendance attendance = Attendance::Attended;
    // The run ends by itself once its job is done (for "K" and "X", their unattended runs "KA" and
    // "XA"); the others run until a person closes them, or, as the scheduler "C", for as long as they
    // are open.
    bool endsByItself = false;
};

// The modes in the order of the table.
const QList<RunMode>& modeTable();

// The screen of a mode, compared upper-cased; empty for a character the table does not name.
QString screenForMode(QChar mode);

// Whether the command line starts an unattended run: its message boxes are logged and answered by
// their default button, so the run never waits for a person.
bool isUnattendedCommand(const QString& command);

// Whether the command line starts an unattended run that ends by itself: such a run has a time limit
// (platform/RunTimeLimit.h). The scheduler's run has none as a whole: each of its tasks has one.
bool unattendedRunEndsByItself(const QString& command);

} // namespace faunora
