#pragma once
// The counter's webcam view: another computer of the store runs the camera program, which appends a
// line to its motion log for every motion and keeps its latest capture as a picture. The counter reads
// both from that computer's folder (setting FAUNORA_WEBCAM_DIR, e.g. a mounted share) and shows the
// capture enlarged for 20 seconds when a new motion is logged.
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

// The motion stamp seen last in this run (at most 19 characters).
inline QVariant ultimoLogCamera;

// Whole text file, each line preceded by CR LF (so the result starts with a line break and has none
// after the last line); Windows-1252. Throws std::runtime_error when the file cannot be read.
QString AbreArquivo(const QString& path);

// The stamp of the latest motion: the last 58 characters, blanks at both ends removed (line breaks
// stay), the first 19 of them.
QString motionStamp(const QString& logText);

// The webcam computer's name (FAUNORA_WEBCAM_COMPUTER) and folder (FAUNORA_WEBCAM_DIR).
QString webcamComputer();
QString motionLogPath();
QString capturePath();

// The camera table's flag for the webcam computer: nothing when it has no row.
std::optional<bool> webcamActive();

// One watching tick: true (and ultimoLogCamera takes the new stamp) when the view should open.
// Failures (no row, folder unreachable, log missing) end the tick quietly with false.
bool webcamMotionTick();

} // namespace faunora
