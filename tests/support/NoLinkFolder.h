#pragma once
// A folder whose file system has neither a rename that never replaces nor links nor unnamed files, as
// a FAT or exFAT stick mounted through FUSE is (and a desktop's mounted Windows share, a WebDAV or
// cloud mount): while the object lives, these calls on paths under the folder fail as they fail there,
// renameat2 with RENAME_NOREPLACE with EINVAL, link and linkat with EPERM, an unnamed file
// (O_TMPFILE) with EOPNOTSUPP. A plain rename, over a file too, and an exclusive create work as there.
//
// The test programs define these calls in place of the C library's (and rename, which stops a
// RunAtClaim at its claim), so the program's own code and the libraries it loads meet them alike;
// outside the folder, and while no such folder lives, each goes to the system unchanged. A forked run
// inherits the folder.
#include <QString>

#include <functional>
#include <sys/types.h>

namespace faunora::test {

class NoLinkFolder {
public:
    // `folder` (made when missing) as such a file system; one at a time.
    explicit NoLinkFolder(const QString& folder);
    ~NoLinkFolder();
    NoLinkFolder(const NoLinkFolder&) = delete;
    NoLinkFolder& operator=(const NoLinkFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// A run of the program forked from the test that writes under the folder and is held at the moment
// of its claim: just before it puts its file over an empty file under the folder (the name claimed by
// an exclusive create, its file not over it yet), or just before that exclusive create (`Claiming`), it
// tells the test it is there, then goes on after `holdMs`, or when told (kUntilGoOn), or never (-1)
// until it is killed as the system kills a run (SIGKILL).
class RunAtClaim {
public:
    enum class HeldAt { Putting, Claiming };
    static constexpr int kUntilGoOn = -2;

    // `write` runs in the forked run, which ends with 0 when it returned true.
    explicit RunAtClaim(const std::function<bool()>& write, int holdMs = -1, HeldAt at = HeldAt::Putting);
    ~RunAtClaim(); // killed if it still runs
    RunAtClaim(const RunAtClaim&) = delete;
    RunAtClaim& operator=(const RunAtClaim&) = delete;

    // It came to its claim (false: it ended before).
    bool atClaim() const { return m_atClaim; }
    // A run held until told goes on (again: nothing).
    void goOn();
    // Killed at once, and reaped.
    void kill();
    // Waits for its end: whether it wrote.
    bool wrote();

private:
    pid_t m_run = -1;
    bool m_atClaim = false;
    int m_goOn = -1; // the test's end of the channel a run held until told reads
};

} // namespace faunora::test
