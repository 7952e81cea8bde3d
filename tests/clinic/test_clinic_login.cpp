// The clinic password prompt behind the access check for the codes from 900.
#include "ClinicTestSupport.h"

#include "core/staff/VerificaAcesso.h"

#include <QFile>

using namespace faunora;
using namespace faunora::test;

namespace {

// The refusal expected when a typed password fits more than one active member, so that neither of
// them is logged in.
const QString kSharedPassword = "ESTA SENHA PERTENCE A MAIS DE UM CADASTRO E NÃO IDENTIFICA NINGUÉM. "
                                "PEÇA QUE ELA SEJA TROCADA NO CADASTRO.";

// Seeds members who differ in flags, activity and password, so that one table of attempts reaches
// the different outcomes of the access check.
class ClinicLoginTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        // The flag number is the code minus 900. With only 4 and 10 on, ANA passes 904 and 910 but
        // is refused 912 with RESTR.12.
        const std::set<int> items{4, 10};
        addVet(3, "ANA", "vet1", &items);
        addVet(7, "BRUNO", "vet1", &kEveryClinicRight, "N"); // the same password, inactive, later in the file
        addVet(8, "CELIA", "cel1", nullptr);                  // no rights row
        addVet(9, "DIRCEU", "dir1", &kEveryClinicRight, "N");
        // Quote, bracket and percent have a meaning in SQL text or patterns. This password must
        // still match as plain characters.
        addVet(12, "EVA", "x'y[%", &kNoFlags);
        // An older file's two active members with one password.
        addVet(14, "FABIO", "dup1", &kEveryClinicRight);
        addVet(15, "GIL", "dup1", &kNoFlags);
    }
    // The previous user, so that what a refusal leaves in place shows.
    void previousUser()
    {
        // Refusals differ in what they overwrite. A wrong password resets label and user code but
        // leaves "DR ANTES", while a missing flag puts the name of the member who tried here.
        Acesso[3] = "099 - ANTES";
        Acesso[4] = 99;
        Acesso[5] = "DR ANTES";
        Acesso[6] = "CRMV ANTES";
    }
};

} // namespace

TEST_F(ClinicLoginTest, PromptAnswersEveryKindOfAttempt)
{
    // The expected message, label, user and name are compared with Acesso slots 2 to 5. The
    // caption is the one the password prompt showed.
    struct Case {
        const char* what;
        int code;
        QString typed;
        bool granted;
        QString message, label;
        QVariant user;
        QString name, caption;
    } const cases[] = {
        {"Esc", 910, "<ESC>", false, "ACESSO NEGADO", "000", QVariant(), "DR ANTES", "INCLUIR ITEM"},
        {"empty", 901, "", false, "ACESSO NEGADO", "000", QVariant(), "DR ANTES", "INCLUIR CLIENTE"},
        {"wrong", 910, "nada", false, "SENHA INCORRETA", " - ", 0, "DR ANTES", "INCLUIR ITEM"},
        {"inactive", 910, "dir1", false, "SENHA INCORRETA", " - ", 0, "DR ANTES", "INCLUIR ITEM"},
        {"injection", 910, "' OR 'a'='a", false, "SENHA INCORRETA", " - ", 0, "DR ANTES", "INCLUIR ITEM"},
        {"no rights row names who tried", 900, "cel1", false, "NÃO FOI DEFINIDO ACESSOS PARA ESSE FUNCIONARIO",
         "008 - CELIA", 8, "DR CELIA", ""},
        {"flag off", 912, "vet1", false, "ACESSO NEGADO - RESTR.12", "003 - ANA", 3, "DR ANA", "CONSULTAR VETERINARIOS"},
        {"flag on; an inactive member's same password is no second", 910, "vet1", true, "ACESSO LIBERADO", "003 - ANA", 3,
         "DR ANA", "INCLUIR ITEM"},
        {"two active members' password names nobody", 900, "DUP1", false, kSharedPassword, " - ", 0, "DR ANTES", ""},
        {"letter case ignored", 904, "VET1", true, "ACESSO LIBERADO", "003 - ANA", 3, "DR ANA", "INCLUIR PET"},
        {"900 whatever the flags", 900, "X'Y[%", true, "ACESSO LIBERADO", "012 - EVA", 12, "DR EVA", ""},
        {"every flag off", 917, "x'y[%", false, "ACESSO NEGADO - RESTR.17", "012 - EVA", 12, "DR EVA", "FECHAR CONTA"},
    };
    for (const Case& c : cases) {
        previousUser();
        // The script must exist before the check runs, because it supplies the answer to the
        // prompt that the check opens.
        PromptScript prompt({c.typed});
        EXPECT_EQ(VerificaAcesso(c.code), c.granted) << c.what;
        EXPECT_EQ(prompt.shown, QStringList{"Vet_Senha"}) << c.what;
        EXPECT_EQ(prompt.captions.value(0), c.caption) << c.what;
        EXPECT_EQ(Acesso[0].toInt(), c.code - 900) << c.what;
        EXPECT_EQ(Acesso[2].toString(), c.message) << c.what;
        EXPECT_EQ(Acesso[3].toString(), c.label) << c.what;
        // Compared as a QVariant, not as a number: Esc and an empty entry leave an invalid value,
        // a wrong password leaves 0, and toInt() would make both 0.
        EXPECT_EQ(Acesso[4], c.user) << c.what;
        EXPECT_EQ(Acesso[5].toString(), c.name) << c.what;
        // The registration text is checked for grants only. It is built from the user code
        // verified just above, so ANA gives "CRMV-SP 3".
        if (c.granted) {
            EXPECT_EQ(Acesso[6].toString(), QString("CRMV-SP %1").arg(Acesso[4].toInt())) << c.what;
        }
    }
}

TEST_F(ClinicLoginTest, FileHoldsNoClearPassword)
{
    // Connections are closed first, so the raw read is not made beside an open database.
    LocalDb::closeAll();
    QFile file(LocalDb::pathOf("CADASTRO_97"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Login ignores letter case, so the password could have been stored in either form. Both are
    // searched for.
    for (const char* clear : {"vet1", "VET1", "cel1", "CEL1", "x'y[%", "X'Y[%"})
        EXPECT_FALSE(bytes.contains(clear)) << clear;
}

// Works on the demo rows instead of the fixture's members, so it prepares its own folder, user
// interface and screens.
TEST(ClinicDemo, DocumentedPasswordsLogInAsTheirMembers)
{
    TempProgramFolder folder;
    ScriptedUi ui;
    resetProcessContext();
    registerScreens_clinic();
    TempProgramFolder::loadDemoRows("CADASTRO_97");
    TempProgramFolder::loadDemoRows("HISTORICO_CLINICO");
    // The label is expected after the refusal too: 8080 is recognised as RAFAEL and only then
    // denied 912.
    struct Case {
        QString password;
        int code;
        bool granted;
        QString label;
    } const cases[] = {
        {"9090", 916, true, "001 - HELENA"},
        {"9090", 912, true, "001 - HELENA"},
        {"8080", 910, true, "002 - RAFAEL"},
        {"8080", 912, false, "002 - RAFAEL"},
    };
    for (const Case& c : cases) {
        PromptScript prompt({c.password});
        EXPECT_EQ(VerificaAcesso(c.code), c.granted) << qPrintable(c.password) << c.code;
        EXPECT_EQ(Acesso[3].toString(), c.label) << qPrintable(c.password);
    }
}
