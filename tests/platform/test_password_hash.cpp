#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {
class PasswordHashTest : public ::testing::Test {
protected:
    void SetUp() override { setPasswordHashCostForTests({1, 8192}); }
    void TearDown() override { resetPasswordHashCostForTests(); }
};
} // namespace

TEST_F(PasswordHashTest, SameInAnyCaseDifferentPerPasswordAndPerInstallation)
{
    QString first;
    {
        TempProgramFolder folder;
        first = passwordHash("PONTO_2008", "abc1");
        EXPECT_EQ(first.size(), 64);
        EXPECT_EQ(passwordHash("ponto_2008.mdb", "ABC1"), first);
        EXPECT_EQ(passwordHash("PONTO_2008", "AbC1"), first);
        EXPECT_NE(passwordHash("PONTO_2008", "abc2"), first);
        EXPECT_NE(passwordHash("PONTO_2008", "ção'1"), passwordHash("PONTO_2008", "cao'1"));
        EXPECT_EQ(passwordHash("PONTO_2008", ""), "");
        // One salt row, kept with the cost it was made with.
        LocalDb db("PONTO_2008");
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CHAVE_SENHAS").toInt(), 1);
        EXPECT_EQ(db.scalar("SELECT OPSLIMIT FROM CHAVE_SENHAS").toInt(), 1);
        const QString salt = db.scalar("SELECT SAL FROM CHAVE_SENHAS").toString();
        EXPECT_EQ(derivePasswordHash("abc1", salt, {1, 8192}), first);
        // A file keeps its cost when the default changes.
        resetPasswordHashCostForTests();
        EXPECT_EQ(passwordHash("PONTO_2008", "abc1"), first);
    }
    {
        TempProgramFolder other;
        EXPECT_NE(passwordHash("PONTO_2008", "abc1"), first);
    }
}

TEST_F(PasswordHashTest, DamagedSaltRowFailsInsteadOfHashingWeakly)
{
    TempProgramFolder folder;
    LocalDb db("PONTO_2008");
    db.execute("INSERT INTO CHAVE_SENHAS (ID, SAL, OPSLIMIT, MEMLIMIT) VALUES (1, 'abcd', 1, 8192)");
    EXPECT_THROW(passwordHash("PONTO_2008", "abc1"), DbError);
    db.execute("UPDATE CHAVE_SENHAS SET SAL = ?, OPSLIMIT = 0", {QString(32, 'a')});
    EXPECT_THROW(passwordHash("PONTO_2008", "abc1"), DbError);
}

TEST_F(PasswordHashTest, AFileMadeBeforeTheSaltTableGetsOne)
{
    TempProgramFolder folder;
    {
        LocalDb db("PONTO_2008");
        db.execute("DROP TABLE CHAVE_SENHAS");
    }
    const QString hash = passwordHash("PONTO_2008", "1234");
    EXPECT_EQ(hash.size(), 64);
    EXPECT_EQ(passwordHash("PONTO_2008", "1234"), hash);
}

// A staff file whose key row is gone while members hold passwords made with it: no new key is made
// quietly (every member would get "wrong password" and the in-use check would miss them all); the
// file is said to be damaged. A file whose members hold no password yet gets a key as before.
TEST_F(PasswordHashTest, AStaffFileThatLostItsKeyIsDamagedWhileMembersHoldPasswords)
{
    const struct {
        const char* file;
        const char* members;
    } files[] = {{"PONTO_2008", "FUNCIONARIOS"}, {"AGENDA_TOSA", "FUNCIONARIOS"}, {"CADASTRO_97", "CADASTRO_VET"}};
    for (const auto& f : files) {
        TempProgramFolder folder;
        LocalDb db(f.file);
        db.execute(QString("INSERT INTO %1 (SENHA) VALUES ('')").arg(f.members));
        db.execute("DELETE FROM CHAVE_SENHAS");
        const QString first = passwordHash(f.file, "1234");
        EXPECT_EQ(first.size(), 64) << f.file;
        db.execute(QString("UPDATE %1 SET SENHA = ?").arg(f.members), {first});
        db.execute("DELETE FROM CHAVE_SENHAS");
        try {
            passwordHash(f.file, "1234");
            ADD_FAILURE() << f.file << ": a new key was made";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains("está danificado: a chave das senhas foi perdida")) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(f.file)) << e.text().toStdString();
        }
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CHAVE_SENHAS").toInt(), 0) << f.file;
    }
}
