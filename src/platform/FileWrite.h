#pragma once
// Writing a file so that a failure is seen and never costs the earlier file. The new content goes to
// a file aside in the target's own folder (so a full or unwritable folder fails there, whatever the
// temporary folder holds), every write, flush and close is checked, the content is made durable, and
// only then does it take the target's name. A write counts only when every byte went down: a disk
// that fills part way through a write takes what fits and answers with a short count, no error set,
// so a short count is written on until the system says why it stops. On any failure the earlier file
// stays as it was, nothing is left aside, and `error` (when given) says why for staff, the technical
// text going to the run log (platform/FailureCauses.h). Nothing written this way is to be counted,
// mailed or reported as done unless the call returned true.
//
// A file written anew keeps what it replaces, as an edit in place would: a target that is a link is
// written through (the link stays; the file it names is replaced whole or not at all), an existing
// file keeps its mode (and its owner and group where this account may give them), and one this
// account may not write (another account's, or read-only) is refused with its cause and left as it
// was. A new file gets what the system gives any new file (the umask, a folder's default ACL); a
// mode the file system cannot keep is no failure. Any name the file system takes is written. The
// target's path is followed as the system follows it (a ".." after a link to a folder goes up from
// where the link leads), so a file is written where a read or an append of the same path reaches.
//
// A name that was free at the last look is taken with a rename that never replaces: a file another
// program made under it meanwhile is judged as one that was there from the start. Where the file
// system has neither such a rename nor links (a FAT or exFAT stick, a mounted share), the name is
// claimed by an exclusive create and the file put over that claim, to the same effect. A claim is an
// empty file its run holds a lock on while it stands; one a run ended at (a kill, a power cut) left
// is held by none, and is no file: the next write of the name takes it over.
#include <QIODevice>
#include <QString>

#include <functional>
#include <sys/types.h>

class QByteArray;
class QImage;

namespace faunora {

// Writes every byte of `data` to the open file `fd`, going on after a short count: 0 once all went
// down, else the system's error (errno) that stopped it.
int writeAll(int fd, const char* data, qint64 size);

// What putting a file in place does where its name is already a file's, there from the start or
// made by another program meanwhile.
enum class ExistingFile {
    Replace, // replaces it as an edit in place would; refused where this account may not write it
    Keep,    // keeps it and drops what was written: another program made the same file meanwhile
    Refuse,  // keeps it and fails ("o arquivo … já existe"): a file the program names by the clock
             // (to the minute or the second) is another run's and never replaced
};

// `bytes` as the whole content of `path`.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// `bytes` as a new file `path` that never replaces one there (a file named by the clock): false with
// the cause otherwise, `*taken` (when given) telling whether the name was another file's.
bool writeNewFile(const QString& path, const QByteArray& bytes, QString* error, bool* taken = nullptr);

// How long an append waits for its turn at a file another program is adding to: a holder that
// stopped in the middle never holds this program up for longer.
constexpr int kAppendWaitMs = 1000;

// How long a writer, or a first start of a local file, waits for another program's claim on a name
// to become its file: a claim stands for the moment of one rename.
constexpr int kClaimWaitMs = 1000;

// What an empty file under a name is, where new names are claimed (see above).
enum class ClaimOnName {
    None, // no empty file there: no file, or one that holds something
    Held, // the claim of a program whose file is about to take the name
    Left, // held by none: left by a run ended at its claim (or, on a disk, an empty file)
};
// The claim on `path`, waiting at most `waitMs` while it is held.
ClaimOnName claimOnName(const QString& path, int waitMs = 0);

// `bytes` added at the end of `path` (made when missing), every byte or none: what a failed write
// left of them is taken back, so the file ends where it ended before. Appends of this program to one
// file take their turns, each waiting at most `waitMs` for it; one that does not get its turn fails
// ("o arquivo … está em uso por outro programa") and adds nothing.
bool appendToFile(const QString& path, const QByteArray& bytes, QString* error = nullptr, int waitMs = kAppendWaitMs);

// `picture` in `format` ("BMP", "PNG") as the whole content of `path`.
bool savePicture(const QImage& picture, const QString& path, const char* format, QString* error = nullptr);
// The same as a new file that never replaces one there, as writeNewFile does.
bool saveNewPicture(const QImage& picture, const QString& path, const char* format, QString* error, bool* taken);

// The folder of `path` (the file system's bytes) as the system takes it: the text before its last
// "/", never cleaned, so that a ".." after a link to a folder goes where the system goes.
QByteArray folderOf(const QByteArray& path);

// For a writer that takes a path and writes the file itself (a library): it writes to path(), a new
// empty file beside the target, and putInPlace() makes that file the target once the caller has
// checked it. Where the file system has them the file aside has no name until it is put in place, so
// a run that ends part way, even by a kill, leaves nothing; a named one (`Naming::Named`, or where the
// file system has no unnamed files) is hidden (".NAME.XXXXXX") and taken away when the run ends by a
// signal (platform/RunFiles.h). An aside file not put in place is removed.
class FileAside {
public:
    explicit FileAside(QString target, ExistingFile existing = ExistingFile::Replace);
    ~FileAside();
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;

    // A writer that makes files named after the one it writes (a database's journal) needs a name.
    enum class Naming { Unnamed, Named };
    // Makes the aside file; false with the cause when the target may not be written (another
    // account's, read-only, a folder) or its folder refuses the file. A file that is not to replace
    // another (ExistingFile::Refuse) is judged only as it takes its name.
    bool create(QString* error, Naming naming = Naming::Unnamed);
    // A path that opens the aside file (a name under /proc for an unnamed one).
    const QString& path() const { return m_path; }
    const QString& target() const { return m_target; }
    // The folder the aside file is in: the target's, or the folder of the file a link target names.
    QString folder() const;
    // The aside file, open for writing from create() until putInPlace(): what is written through it,
    // or by path, is made durable through it, so a delayed write that fails is told to it.
    int descriptor() const { return m_fd; }
    // Makes what was written durable and gives it the target's name, keeping what the file it
    // replaces kept (or keeping that file, as the ExistingFile given says); false with the cause
    // otherwise.
    bool putInPlace(QString* error);
    // The same for a file that never replaces another: while the name is taken, `nextName` gives
    // another in the same folder (a hundred names at most, then it fails); target() is the name it took.
    bool putInPlaceUnderFreeName(QString* error, const std::function<QString()>& nextName);
    // The name was another file's at the last putInPlace: it failed (ExistingFile::Refuse), or
    // what was written was dropped and the other kept (ExistingFile::Keep).
    bool nameTaken() const { return m_taken; }
    // Takes the aside file away now (the destructor does it too).
    void drop();

private:
    int lookAtTarget(bool emptyIsNew);
    int makeReady();
    void keepWhatItReplaces();
    int takeName();
    int giveName();
    bool named(int failed, QString* error);

    QString m_target;
    ExistingFile m_existing;
    bool m_taken = false;
    QByteArray m_final; // the file the target names, its links followed
    QString m_path;
    QByteArray m_name; // the aside file's own name, while it has one
    int m_fd = -1;
    struct Kept {
        bool there = false;
        mode_t mode = 0;
        uid_t owner = 0;
        gid_t group = 0;
    } m_kept; // what the file it replaces has
};

// A file streamed into by a writer (the program's own, or a library writing to a device: the PDF
// writer, a picture's encoder), written aside and put in place by commit() only when every byte went
// down. Writes are gathered and handed to the system in large pieces, as a file device does; the
// first that fails fails every later write and the commit, with its cause. Destroyed uncommitted,
// it leaves nothing and the target as it was.
class FileBeingWritten : public QIODevice {
public:
    explicit FileBeingWritten(const QString& target, ExistingFile existing = ExistingFile::Replace);
    ~FileBeingWritten() override;
    FileBeingWritten(const FileBeingWritten&) = delete;
    FileBeingWritten& operator=(const FileBeingWritten&) = delete;

    // Makes the file aside and opens the device for writing; false with the cause when the target's
    // folder refuses it.
    bool create(QString* error = nullptr);
    // Every byte written so far is down; false with the cause of the first write that failed.
    bool flush(QString* error = nullptr);
    // Flushes, makes the file durable and gives it the target's name; false with the cause, the file
    // aside dropped, otherwise.
    bool commit(QString* error = nullptr);
    // The same for a file that never replaces another: while the name is taken, `nextName` gives
    // another in the same folder; target() is the name it took.
    bool commitUnderFreeName(QString* error, const std::function<QString()>& nextName);
    // Drops what was written; the target stays as it was.
    void discard();
    const QString& target() const { return m_aside.target(); }
    // The name was another file's at the commit (FileAside::nameTaken).
    bool nameTaken() const { return m_aside.nameTaken(); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool failed(QString* error) const;
    bool ended(bool written);
    bool sendDown(const char* data, qint64 size);

    FileAside m_aside;
    QByteArray m_pending;
    int m_failure = 0; // errno of the first write that failed
};

} // namespace faunora
