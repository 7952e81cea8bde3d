#include "support/OrdinaryUser.h"

#include <QFile>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora::test {

namespace {

// A change of account makes the process one the system keeps others from looking into (its entries
// under /proc become the administrator's); a clerk's own program is not such a process.
void asAnOrdinaryProcess() { ::prctl(PR_SET_DUMPABLE, 1); }

} // namespace

bool OrdinaryUser::possible() { return ::geteuid() == 0; }

QString OrdinaryUser::skipReason()
{
    return QStringLiteral("the test does not run as the administrator, who alone can act as another account");
}

OrdinaryUser::OrdinaryUser(uid_t account)
{
    if (!possible())
        return;
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(size_t(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, m_groups.data()) != count)
        return;
    m_changed = true;
    // Groups first: once the account is an ordinary one it may no longer change them.
    const gid_t groups[] = {gid_t(account), kShopGroup};
    m_active = ::setgroups(2, groups) == 0 && ::setegid(gid_t(account)) == 0 && ::seteuid(account) == 0;
    asAnOrdinaryProcess();
}

OrdinaryUser::~OrdinaryUser()
{
    if (!m_changed)
        return;
    // The real account is still the administrator's, who takes back the effective one first.
    [[maybe_unused]] const bool back = ::seteuid(0) == 0 && ::setegid(0) == 0 &&
                                       ::setgroups(m_groups.size(), m_groups.data()) == 0;
    asAnOrdinaryProcess();
}

bool OrdinaryUser::shareWithShop(const QString& folder, bool filesForShop)
{
    const QByteArray path = QFile::encodeName(folder);
    return ::chown(path.constData(), uid_t(-1), kShopGroup) == 0 &&
           ::chmod(path.constData(), filesForShop ? 02775 : 0775) == 0;
}

bool OrdinaryUser::give(const QString& path, uid_t account, mode_t mode, gid_t group)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || ::lchown(name.constData(), account, group) != 0)
        return false;
    return S_ISLNK(info.st_mode) || ::chmod(name.constData(), mode) == 0;
}

UmaskScope::UmaskScope(mode_t mask) : m_before(::umask(mask)) {}

UmaskScope::~UmaskScope() { ::umask(m_before); }

} // namespace faunora::test
