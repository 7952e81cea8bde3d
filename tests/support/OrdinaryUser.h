#pragma once
// Store staff work under ordinary accounts, never the administrator, and two clerks may share one
// program folder: the administrator passes every permission check, so a test of what a clerk may or
// may not write runs that part as an ordinary account. While an `OrdinaryUser` lives, the test's
// whole process acts as that account (its effective user and groups; the real ones stay the
// administrator's, who takes them back when the object goes). Only a test run as the administrator
// can change accounts: elsewhere `active()` is false and the test skips what needs it.
//
// The accounts are numbers of their own, no names, set up as a Debian system sets up its users: each
// clerk (kClerk, kOtherClerk) has a group of its own of the same number, the group of its new files,
// and belongs to the shop's group (kShopGroup) too. `shareWithShop` hands a folder over to that group
// as a store's shared program folder is.
#include <QString>

#include <sys/types.h>
#include <vector>

namespace faunora::test {

class OrdinaryUser {
public:
    static constexpr uid_t kClerk = 4101;
    static constexpr uid_t kOtherClerk = 4102;
    static constexpr gid_t kShopGroup = 4100;

    explicit OrdinaryUser(uid_t account = kClerk);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // The process acts as the account now.
    bool active() const { return m_active; }
    // Why it cannot ("the test does not run as the administrator").
    static QString skipReason();
    // Whether accounts can be changed here at all.
    static bool possible();

    // `folder` open to the shop's group for reading, making and removing files, as a shared program
    // folder is (the folders on its way must let others pass, as the temporary folder does); called
    // as the administrator. `filesForShop`: every file made in it is the shop's group's, as a folder
    // set up for a shop gives them (its group passed on, or a default ACL).
    static bool shareWithShop(const QString& folder, bool filesForShop = false);
    // `path` (a link itself, not what it names) given to `account` and `group`, with `mode` (not for
    // a link); called as the administrator.
    static bool give(const QString& path, uid_t account, mode_t mode, gid_t group = kShopGroup);

private:
    bool m_active = false;
    bool m_changed = false; // the administrator's accounts are to be taken back
    std::vector<gid_t> m_groups; // the administrator's, given back
};

// The process's umask for a while, the earlier one after: a clerk's session may have any.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask);
    ~UmaskScope();
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_before;
};

} // namespace faunora::test
