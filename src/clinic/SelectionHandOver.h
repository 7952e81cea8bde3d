#pragma once
// A selection larger than the display server carries in one piece goes from one running program to
// another through a file of the user's own: the display server carries only a short note that names
// the file. (Given whole, a report's photos would end the giving program: the display server refuses
// a request past its largest, and a long transfer arrives cut.) Only another program reads such a
// file: a program pastes and drops its own selections from what it holds (ClinicClipboard.h). The
// note goes at once and the file is written just after, since the program that asks waits only a few
// seconds for its answer and a report's photos take longer to write out; the asking program waits for
// the file itself, its windows drawn meanwhile. The file lies in a folder only the user may enter,
// appears whole (written aside and then named), lives while the selection is offered and no longer
// than its program, and is read only by its name inside that folder.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace faunora {

class HandedOverFile : public std::enable_shared_from_this<HandedOverFile> {
public:
    // A file of the folder named now, to be written by writeSoon(); null with the reason in `error`
    // when the folder cannot be used.
    static std::shared_ptr<HandedOverFile> reserve(QString* error);
    ~HandedOverFile(); // takes the file away
    HandedOverFile(const HandedOverFile&) = delete;
    HandedOverFile& operator=(const HandedOverFile&) = delete;

    // The note the display server carries in place of the bytes.
    const QByteArray& note() const { return m_note; }
    // Writes the file whole from what `make` gives (or leaves the reason it could not for the program
    // that waits for it), just after the caller has given the note.
    void writeSoon(std::function<QByteArray()> make);
    // True once the file could not be written (its reason left for the program that asked).
    bool failed() const { return m_failed; }

private:
    HandedOverFile(QString path, QByteArray note);
    void writeNow();

    QString m_path;
    QByteArray m_note;
    std::function<QByteArray()> m_make; // until written
    bool m_failed = false;
};

// The note of a selection that could not be handed over, with the reason.
QByteArray handOverRefusalNote(const QString& why);

// What a selection's bytes turn out to be once received: as they are, or read from the file a note
// names once its giver has written it (at most `maxBytes`). Empty, with the reason in `error`, when
// nothing came, when the file is not the user's, too large, or not written in time, when the giver
// could not hand the selection over or ended before it did; `giverKeepsIt` is set when the giver is
// known to run and offer it still.
QByteArray receivedSelection(const QByteArray& payload, qint64 maxBytes, QString* error, bool* giverKeepsIt = nullptr);

} // namespace faunora
