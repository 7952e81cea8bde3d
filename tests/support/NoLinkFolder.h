#pragma once
// A folder whose file system has neither a rename that never replaces nor links nor unnamed files, as
// a FAT or exFAT stick mounted through FUSE is (and a desktop's mounted Windows share, a WebDAV or
// cloud mount): while the object lives, these calls on paths under the folder fail as they fail there,
// renameat2 with RENAME_NOREPLACE with EINVAL, link and linkat with EPERM, an unnamed file
// (O_TMPFILE) with EOPNOTSUPP. A plain rename, over a file too, and an exclusive create work as there.
//
// The test programs define these calls in place of the C library's, so the program's own code and
// the libraries it loads meet them alike; outside the folder, and while no such folder lives, each
// goes to the system unchanged. A forked run inherits the folder.
#include <QString>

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

} // namespace faunora::test
