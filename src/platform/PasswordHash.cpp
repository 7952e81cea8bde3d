#include "platform/PasswordHash.h"

#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/SharedLibrary.h"

#include <QByteArray>
#include <QHash>
#include <QSqlQuery>
#include <sodium.h>

#include <array>

namespace faunora {

namespace {

constexpr std::size_t kHashBytes = 32;

PasswordHashCost interactiveCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost& newFileCost()
{
    static PasswordHashCost cost = interactiveCost();
    return cost;
}

// libsodium is loaded at the first hash: most runs never check a password.
struct Sodium {
    decltype(&::crypto_pwhash) pwhash = nullptr;
    decltype(&::crypto_generichash) generichash = nullptr;
    decltype(&::randombytes_buf) randombytes = nullptr;
    decltype(&::sodium_memzero) memzero = nullptr;
    decltype(&::sodium_memcmp) memcmp = nullptr;
};

Sodium loadSodium()
{
    try {
        const SharedLibrary library("libsodium.so.23");
        Sodium sodium;
        decltype(&::sodium_init) init = nullptr;
        library.resolve("sodium_init", init);
        library.resolve("crypto_pwhash", sodium.pwhash);
        library.resolve("crypto_generichash", sodium.generichash);
        library.resolve("randombytes_buf", sodium.randombytes);
        library.resolve("sodium_memzero", sodium.memzero);
        library.resolve("sodium_memcmp", sodium.memcmp);
        if (init() >= 0)
            return sodium;
    } catch (const std::exception&) {
    }
    return {};
}

const Sodium& sodium()
{
    static const Sodium loaded = loadSodium();
    if (!loaded.pwhash)
        throw DbError(QStringLiteral("Biblioteca de criptografia indisponível."));
    return loaded;
}

bool costIsSane(const PasswordHashCost& cost)
{
    return cost.opsLimit >= crypto_pwhash_OPSLIMIT_MIN && cost.opsLimit <= crypto_pwhash_OPSLIMIT_SENSITIVE
        && cost.memLimit >= crypto_pwhash_MEMLIMIT_MIN && cost.memLimit <= crypto_pwhash_MEMLIMIT_SENSITIVE;
}

struct SaltRow {
    QString saltHex;
    PasswordHashCost cost;
};

const QString kSaltRowQuery = QStringLiteral("SELECT SAL, OPSLIMIT, MEMLIMIT FROM CHAVE_SENHAS WHERE ID = 1");

// The table whose SENHA column holds the members' hashes, in each staff file (store staff, groomers,
// clinic staff).
QString membersTable(const QString& localFile)
{
    static const QHash<QString, QString> tables{{QStringLiteral("PONTO_2008.db"), QStringLiteral("FUNCIONARIOS")},
                                                {QStringLiteral("AGENDA_TOSA.db"), QStringLiteral("FUNCIONARIOS")},
                                                {QStringLiteral("CADASTRO_97.db"), QStringLiteral("CADASTRO_VET")}};
    return tables.value(LocalDb::canonicalFileName(localFile));
}

// Whether a member of the file already holds a password: their hashes were made with a key the file
// has lost, so a new key would make every one of them wrong without a word.
bool membersHoldPasswords(LocalDb& db, const QString& localFile)
{
    const QString table = membersTable(localFile);
    return !table.isEmpty()
           && db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE IFNULL(SENHA, '') <> '')").arg(table)).toInt() == 1;
}

// The file's salt row; made with fresh random bytes the first time, while no member holds a password.
// The look and the insert are one statement, under the file's write lock: INSERT OR IGNORE keeps the
// row of whichever copy of the program got there first.
SaltRow saltOf(const QString& localFile)
{
    LocalDb db(localFile);
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS CHAVE_SENHAS (ID INTEGER PRIMARY KEY CHECK (ID = 1), "
                              "SAL TEXT NOT NULL, OPSLIMIT INTEGER NOT NULL, MEMLIMIT INTEGER NOT NULL)"));
    QSqlQuery q = db.query(kSaltRowQuery);
    if (!q.next()) {
        if (membersHoldPasswords(db, localFile))
            throw DbError(QStringLiteral("O cadastro de senhas de %1 está danificado: a chave das senhas foi perdida. "
                                         "Nenhuma senha pode ser conferida nem gravada; chame o suporte.")
                              .arg(localFile));
        QByteArray salt(crypto_pwhash_SALTBYTES, '\0');
        sodium().randombytes(salt.data(), size_t(salt.size()));
        const PasswordHashCost cost = newFileCost();
        db.execute(QStringLiteral("INSERT OR IGNORE INTO CHAVE_SENHAS (ID, SAL, OPSLIMIT, MEMLIMIT) VALUES (1, ?, ?, ?)"),
                   {QString::fromLatin1(salt.toHex()), qulonglong(cost.opsLimit), qulonglong(cost.memLimit)});
        q = db.query(kSaltRowQuery);
        if (!q.next())
            throw DbError(QStringLiteral("Chave de senhas de %1 não pôde ser criada.").arg(localFile));
    }
    return {q.value(0).toString(), {q.value(1).toULongLong(), std::size_t(q.value(2).toULongLong())}};
}

} // namespace

PasswordHashCost defaultPasswordHashCost() { return interactiveCost(); }
void setPasswordHashCostForTests(const PasswordHashCost& cost) { newFileCost() = cost; }
void resetPasswordHashCostForTests() { newFileCost() = interactiveCost(); }

QString derivePasswordHash(const QString& password, const QString& saltHex, const PasswordHashCost& cost)
{
    if (password.isEmpty())
        return QString();
    const Sodium& lib = sodium();
    const QByteArray salt = QByteArray::fromHex(saltHex.toLatin1());
    if (salt.size() != int(crypto_pwhash_SALTBYTES) || !costIsSane(cost))
        throw DbError(QStringLiteral("Chave de senhas danificada."));
    // Upper case first: passwords have always been compared without regard to case.
    QByteArray text = password.toUpper().toUtf8();
    unsigned char out[kHashBytes];
    const int rc = lib.pwhash(out, sizeof out, text.constData(), std::size_t(text.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), cost.opsLimit,
                                 cost.memLimit, crypto_pwhash_ALG_ARGON2ID13);
    lib.memzero(text.data(), std::size_t(text.size()));
    if (rc != 0)
        throw DbError(QStringLiteral("Memória insuficiente para verificar a senha."));
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), kHashBytes).toHex());
    lib.memzero(out, sizeof out);
    return hex;
}

QString passwordHash(const QString& localFile, const QString& password)
{
    if (password.isEmpty())
        return QString();
    const SaltRow row = saltOf(localFile);
    return derivePasswordHash(password, row.saltHex, row.cost);
}

bool sameSecret(const QString& typed, const QString& secret)
{
    const Sodium& lib = sodium();
    // Digests of equal length compared in constant time: neither the length nor the first differing
    // character of the secret shows in the time taken.
    auto digest = [&lib](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        std::array<unsigned char, crypto_generichash_BYTES> out{};
        lib.generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                           std::size_t(bytes.size()), nullptr, 0);
        return out;
    };
    const auto a = digest(typed);
    const auto b = digest(secret);
    const bool same = lib.memcmp(a.data(), b.data(), a.size()) == 0;
    return same && !typed.isEmpty() && !secret.isEmpty();
}

} // namespace faunora
