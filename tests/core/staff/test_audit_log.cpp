/*
 * Checks which user, code and outcome GravaLog stores in the LOG table after different answers to
 * the password prompt. Each VerificaAcesso call takes the next answer of the script, and the
 * GravaLog calls after it record that outcome, so the order of the calls decides what each line
 * carries. The lines are then read back in ID order and compared by position.
 */
#include "StaffTestSupport.h"

#include "core/staff/GravaLog.h"
#include "core/staff/VerificaAcesso.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class AuditLogTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        const std::set<int> flags{7};
        // ANA holds flag 7 and not 14, so the same password is accepted for 7 and refused for 14.
        addMember(5, "ANA SILVA", "abc1", "T", &flags);
    }
    struct Line {
        QString data, hora;
        QVariant codigo;
        QString usuario, form;
        QVariant restricao;
        QString memo, acesso;
    };
    QList<Line> lines()
    {
        LocalDb db("PONTO_2008");
        QSqlQuery q = db.query("SELECT DATA, HORA, CODIGO_USUARIO, USUARIO, FORM, RESTRICAO, MEMO, ACESSO FROM LOG ORDER BY ID");
        QList<Line> out;
        while (q.next())
            out << Line{q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3).toString(),
                        q.value(4).toString(), q.value(5), q.value(6).toString(), q.value(7).toString()};
        return out;
    }
};

} // namespace

TEST_F(AuditLogTest, LinesCarryTheLastAnswerOfThePrompt)
{
    {
        // The four answers serve the four VerificaAcesso calls in order; the second GravaLog takes
        // none.
        PromptScript prompt({"abc1", "abc1", "nada", "<ESC>"});
        VerificaAcesso(7);
        EXPECT_TRUE(GravaLog("INCLUIU TOSA 14 REX POODLE 1199", "Form1 - AGENDA"));
        EXPECT_TRUE(GravaLog("DE NOVO", "Form1 - AGENDA")); // no new prompt: same user and answer
        VerificaAcesso(14);
        GravaLog("APAGAR", "Form1 - AGENDA");
        VerificaAcesso(14);
        GravaLog("SENHA ERRADA", "Form1 - AGENDA");
        VerificaAcesso(7);
        GravaLog("", "");
    }
    const QList<Line> l = lines();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].data, "2024-03-01");
    EXPECT_EQ(l[0].hora, "10:30:15");
    EXPECT_EQ(l[0].codigo.toInt(), 5);
    EXPECT_EQ(l[0].usuario, "005 - ANA SILVA");
    EXPECT_EQ(l[0].form, "Form1 - AGENDA");
    EXPECT_EQ(l[0].restricao.toInt(), 7);
    EXPECT_EQ(l[0].memo, "INCLUIU TOSA 14 REX POODLE 1199");
    EXPECT_EQ(l[0].acesso, "ACESSO LIBERADO");
    EXPECT_EQ(l[1].usuario, l[0].usuario);
    EXPECT_EQ(l[1].acesso, l[0].acesso);
    // Refused by flag: the member who tried.
    EXPECT_EQ(l[2].usuario, "005 - ANA SILVA");
    EXPECT_EQ(l[2].restricao.toInt(), 14);
    EXPECT_EQ(l[2].acesso, "ACESSO NEGADO - RESTR.14");
    // Wrong password: nobody.
    EXPECT_EQ(l[3].usuario, " - ");
    EXPECT_EQ(l[3].codigo.toInt(), 0);
    // toInt() gives 0 for a null too, so this check is what separates code 0 from no code.
    EXPECT_FALSE(l[3].codigo.isNull());
    EXPECT_EQ(l[3].acesso, "SENHA INCORRETA");
    // Empty password: "000" and no code; empty texts stored empty.
    EXPECT_EQ(l[4].usuario, "000");
    EXPECT_TRUE(l[4].codigo.isNull());
    EXPECT_EQ(l[4].acesso, "ACESSO NEGADO");
    EXPECT_EQ(l[4].memo, "");
    EXPECT_EQ(l[4].form, "");
    LocalDb db("PONTO_2008");
    // toString() turns NULL into an empty string, so the two comparisons above would pass on NULL;
    // counting in SQL tells them apart.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM LOG WHERE MEMO IS NULL OR FORM IS NULL").toInt(), 0);
}
