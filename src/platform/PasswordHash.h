#pragma once
// Password hashes of the local staff files. A password is kept only as the Argon2id hash of its
// upper-cased text with a salt of the installation, stored in the same file: the hash of a typed
// password is therefore the same for every member, so the prompt finds the member by the hash alone
// (one derivation and one indexed look-up), letter case does not matter, and a register can tell
// whether another member already uses a password.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace faunora {

// The hash of `password` (any case) for the local file `localFile` ("PONTO_2008"), as 64 hex digits.
// The file's salt row (table CHAVE_SENHAS) is made on first use. An empty password has no hash: the
// result is empty. Throws DbError when the file cannot be used or its salt row is damaged.
QString passwordHash(const QString& localFile, const QString& password);

// The cost of the hashes of files whose salt row is made from now on (a file keeps the cost it was
// made with). Production uses libsodium's interactive level; tests may lower it to stay fast.
struct PasswordHashCost {
    std::uint64_t opsLimit;
    std::size_t memLimit;
};
PasswordHashCost defaultPasswordHashCost();
void setPasswordHashCostForTests(const PasswordHashCost& cost);
void resetPasswordHashCostForTests();

// Whether a typed secret (an unlock code, a master password) equals the configured one, taking the
// same time whatever the texts hold, so the time of a wrong guess tells nothing about the secret.
// An empty text never matches.
bool sameSecret(const QString& typed, const QString& secret);

// The hash itself, for a given hex salt and cost (the demo seed is made with it).
QString derivePasswordHash(const QString& password, const QString& saltHex, const PasswordHashCost& cost);

} // namespace faunora
