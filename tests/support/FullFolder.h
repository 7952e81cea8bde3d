#pragma once
// A folder on a small file system of its own (a tmpfs the test mounts, 2 MB by default), to be
// filled to the last page: every write into it then fails for want of room, as on a full disk.
// Mounting needs root: where it cannot be mounted, the folder says why and the test skips with that
// reason. The file system is unmounted when the object goes, whatever is left in it.
#include <QByteArray>
#include <QString>

namespace faunora::test {

class FullFolder {
public:
    // A new folder in the temporary folder, or the folder `at` (made when missing) where a program
    // writes (a program folder's "pacote").
    explicit FullFolder(const QString& at = QString(), qint64 bytes = 2 * 1024 * 1024);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool mounted() const { return m_reason.isEmpty(); }
    // Why the folder could not be made ("mount: Operation not permitted").
    const QString& skipReason() const { return m_reason; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }
    // Takes every free page with a file of its own, what the folder held before staying; true once
    // nothing more fits but `leaveFree` bytes (a nearly full folder).
    bool fill(qint64 leaveFree = 0);
    // Frees the pages fill() took.
    void makeRoom();
    // The file system mounted again read-only (a write-protected disk or share), or writable again.
    bool makeReadOnly(bool readOnly = true);

private:
    QString m_path;
    QString m_reason;
    bool m_made = false; // the folder is this object's own, to be removed
};

// TMPDIR names `folder` for this process while the object lives (the engine and the libraries this
// process loads read it when they make a temporary file), and the earlier value after.
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const QString& folder);
    ~TemporaryFolderSetting();
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    QByteArray m_before;
    bool m_wasSet;
};

} // namespace faunora::test
