// The demo staff file: its password hashes must match what the prompt computes with its salt row, or
// nobody could log in to the demo.
#include "StaffTestSupport.h"

#include "core/staff/VerificaAcesso.h"


using namespace faunora;
using namespace faunora::test;

TEST(StaffDemo, DocumentedPasswordsLogInAsTheirMembers)
{
    TempProgramFolder folder;
    ScriptedUi ui;
    resetProcessContext();
    TempProgramFolder::loadDemoRows("PONTO_2008");
    // The prompt leaves its message in Acesso[2] and the member, as "code - name", in Acesso[3].
    // 2222 passes code 7 and is refused code 26, so that refusal hangs on the flag asked for, not
    // on the password, and its label is filled all the same. 4444 matches nobody, so both halves
    // of the label stay empty: " - ".
    struct Case {
        QString password;
        int code;
        bool granted;
        QString message;
        QString label;
    } const cases[] = {
        {"1234", 45, true, "ACESSO LIBERADO", "001 - MARIA GERENTE"},
        {"1234", 34, true, "ACESSO LIBERADO", "001 - MARIA GERENTE"},
        {"2222", 7, true, "ACESSO LIBERADO", "002 - JOAO ATENDENTE"},
        {"2222", 26, false, "ACESSO NEGADO - RESTR.26", "002 - JOAO ATENDENTE"},
        {"3333", 12, true, "ACESSO LIBERADO", "003 - PAULA CAIXA"},
        {"4444", 0, false, "SENHA INCORRETA", " - "},
        {"5555", 0, false, "NÃO FOI DEFINIDO ACESSOS PARA ESSE FUNCIONARIO", "005 - RENATA NOVATA"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that one row's password cannot answer the check of the next.
        PromptScript prompt({c.password});
        EXPECT_EQ(VerificaAcesso(c.code), c.granted) << qPrintable(c.password);
        EXPECT_EQ(Acesso[2].toString(), c.message) << qPrintable(c.password);
        EXPECT_EQ(Acesso[3].toString(), c.label) << qPrintable(c.password);
    }
}
