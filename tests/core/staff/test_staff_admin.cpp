// The first manager of a new installation, added as the administration command does: a staff file
// made from its script, an active member with every flag who can then identify himself.
#include "OtherComputer.h"
#include "StaffTestSupport.h"

#include "core/screens/RefusedInput.h"
#include "core/staff/StaffAdmin.h"
#include "core/staff/VerificaAcesso.h"

#include <QFileInfo>

using namespace faunora;
using namespace faunora::test;

namespace {

class StaffAdminTest : public StaffFileTest {};

int count(const QString& sql)
{
    LocalDb db("PONTO_2008");
    return db.scalar(sql).toInt();
}

} // namespace

TEST_F(StaffAdminTest, AddedManagerIsActiveWithEveryFlagAndCanIdentifyHimself)
{
    ASSERT_FALSE(QFileInfo::exists(folder.filePath("PONTO_2008.db")));
    EXPECT_EQ(addStaffWithEveryFlag("  Maria   Gerente ", "ger1", "ger1"), 1);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("PONTO_2008.db")));
    LocalDb db("PONTO_2008");
    QSqlQuery member = db.query("SELECT NOME_FUNC, STATUS, SENHA FROM FUNCIONARIOS WHERE COD_FUNC = 1");
    ASSERT_TRUE(member.next());
    EXPECT_EQ(member.value(0).toString(), "Maria Gerente");
    EXPECT_EQ(member.value(1).toString(), "T");
    EXPECT_EQ(member.value(2).toString(), passwordHash("PONTO_2008", "GER1"));
    QSqlQuery flags = db.query("SELECT * FROM ACESSOS WHERE COD_FUNC = 1");
    ASSERT_TRUE(flags.next());
    for (int n = 1; n <= 45; ++n)
        EXPECT_EQ(flags.value(n).toInt(), 1) << n;
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE MEMO LIKE '%FAUNORA-ADMIN%'"), 1);

    // The register's rules from here on: the next member gets the next code, with its own password.
    EXPECT_EQ(addStaffWithEveryFlag("JOAO", "joa2", "joa2"), 2);
    PromptScript prompt({"GER1"});
    EXPECT_TRUE(VerificaAcesso(26));
    EXPECT_EQ(Acesso[4].toInt(), 1);
}

TEST_F(StaffAdminTest, RefusedNamesAndPasswordsWriteNothing)
{
    addMember(1, "ZULMIRA", "zul1");
    const struct {
        const char* nome;
        const char* senha;
        const char* confirmacao;
        const char* message;
    } cases[] = {
        {"  ", "abcd", "abcd", "Informe o nome"},
        {"ANA", "abcd", "abce", "não conferem"},
        {"ANA", "abc", "abc", "4 a 6"},
        {"ANA", "abcdefg", "abcdefg", "4 a 6"},
        {"ANA", "", "", "4 a 6"},
        {"ANA", "ZUL1", "ZUL1", "já é usada"}, // another member's password in another case
    };
    for (const auto& c : cases) {
        try {
            addStaffWithEveryFlag(c.nome, c.senha, c.confirmacao);
            ADD_FAILURE() << c.nome << " " << c.senha;
        } catch (const RefusedInput& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << e.text().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM FUNCIONARIOS"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACESSOS WHERE COD_FUNC <> 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 0);
}

// Two computers adding a member with one password at the same moment: the other's member is written,
// and holds the file, when this one's add starts; the add waits for it and is refused, writing nothing.
TEST_F(StaffAdminTest, TwoComputersAddingOnePasswordAtOnceAddOneMember)
{
    addMember(1, "ZULMIRA", "zul1");
    OtherComputer other;
    other.hold("PONTO_2008", {{"INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, SENHA, STATUS) VALUES (2, 'DO OUTRO', ?, 'T')",
                               {passwordHash("PONTO_2008", "MESMA")}}});
    try {
        addStaffWithEveryFlag("ANA", "mesma", "mesma");
        ADD_FAILURE() << "added";
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), "Esta senha já é usada por outro funcionário. Escolha outra senha.");
    }
    other.finish();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FUNCIONARIOS"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACESSOS WHERE COD_FUNC <> 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 0);
}
