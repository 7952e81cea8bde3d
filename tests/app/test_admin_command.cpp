// The administration command as a store's installer runs it: faunora-admin add-staff, add-vet or
// add-groomer NAME, the password twice on standard input, in a new program folder; the member added
// then logs in through the register's own password check.
#include "clinic/ClinicLogin.h"
#include "core/ProcessContext.h"
#include "core/staff/AccessCodes.h"
#include "core/staff/VerificaAcesso.h"
#include "grooming/JobReport.h"
#include "packages/GroomerTotals.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "support/ProgramFolder.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

struct Case {
    const char* what;
    QStringList args;
    QByteArray input;
    int exitCode;
    QString said; // part of what the command says
};

class AdminCommandTest : public ::testing::Test {
protected:
    int run(const QStringList& args, const QByteArray& input)
    {
        LocalDb::closeAll(); // the command writes the files this process may have open
        const std::unique_ptr<QProcess> admin = start(args, input);
        return finish(*admin);
    }
    std::unique_ptr<QProcess> start(const QStringList& args, const QByteArray& input)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAUNORA_HOME", home.path());
        auto admin = std::make_unique<QProcess>();
        admin->setProcessEnvironment(env);
        admin->start(FAUNORA_ADMIN_EXECUTABLE, args);
        admin->write(input);
        admin->closeWriteChannel();
        return admin;
    }
    // The exit code (-1 when it did not end in time); what it said goes to `output`.
    int finish(QProcess& admin)
    {
        if (!admin.waitForFinished(60000)) {
            admin.kill();
            admin.waitForFinished();
            return -1;
        }
        output = QString::fromLocal8Bit(admin.readAllStandardError());
        return admin.exitCode();
    }
    void runCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            EXPECT_EQ(run(c.args, c.input), c.exitCode) << c.what << ": " << output.toStdString();
            EXPECT_TRUE(output.contains(c.said)) << c.what << ": " << output.toStdString();
        }
    }
    int rows(const char* file, const char* table)
    {
        return LocalDb(file).scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    TempProgramFolder home;
    QString output;
};

const char* const kMismatch = "As senhas digitadas não conferem. Nada foi gravado.";

} // namespace

TEST_F(AdminCommandTest, AddStaffKeepsTheStaffRegisterRules)
{
    runCases({
        {"first manager", {"add-staff", "MARIA", "GERENTE"}, "gere1\ngere1\n", 0, "001 - MARIA GERENTE"},
        {"password in use in another case", {"add-staff", "JOAO"}, "GERE1\nGERE1\n", 1, "já é usada por outro funcionário"},
        {"too short", {"add-staff", "JOAO"}, "abc\nabc\n", 1, "de 4 a 6 caracteres"},
        {"too long", {"add-staff", "JOAO"}, "abcdefg\nabcdefg\n", 1, "de 4 a 6 caracteres"},
        {"mismatch", {"add-staff", "JOAO"}, "joao1\njoao2\n", 1, kMismatch},
        {"typed once", {"add-staff", "JOAO"}, "joao1\n", 1, "duas vezes"},
        {"blank name", {"add-staff", " "}, "joao1\njoao1\n", 1, "Informe o nome do funcionário."},
    });
    EXPECT_FALSE(output.contains("joao1"));
    EXPECT_EQ(rows("PONTO_2008", "FUNCIONARIOS"), 1);
    for (const int flag : {1, kAccessFlagCount}) {
        Acesso[0] = flag;
        answerPasswordPrompt("Gere1");
        EXPECT_TRUE(Acesso[1].toBool()) << flag << Acesso[2].toString().toStdString();
        EXPECT_EQ(Acesso[3].toString(), "001 - MARIA GERENTE");
    }
}

TEST_F(AdminCommandTest, AddVetKeepsTheClinicRegisterRules)
{
    runCases({
        {"first veterinarian", {"add-vet", "HELENA", "DIAS"}, "vet1\nvet1\n", 0, "001 - HELENA DIAS"},
        {"password in use in another case", {"add-vet", "RAFAEL"}, "VET1\nVET1\n", 1,
         "Senha já utilizada por outro membro da clínica"},
        {"too long", {"add-vet", "RAFAEL"}, "1234567\n1234567\n", 1, "de 1 a 6 caracteres"},
        {"empty", {"add-vet", "RAFAEL"}, "\n\n", 1, "de 1 a 6 caracteres"},
        {"mismatch", {"add-vet", "RAFAEL"}, "raf1\nraf2\n", 1, kMismatch},
    });
    EXPECT_EQ(rows("CADASTRO_97", "CADASTRO_VET"), 1);
    for (int right = 1; right <= kClinicRightCount; ++right) {
        Acesso[0] = right;
        answerClinicPrompt("Vet1");
        EXPECT_TRUE(Acesso[1].toBool()) << right << Acesso[2].toString().toStdString();
    }
    EXPECT_EQ(Acesso[3].toString(), "001 - HELENA");
    EXPECT_EQ(Acesso[5].toString(), "HELENA DIAS");
}

TEST_F(AdminCommandTest, AddGroomerKeepsTheGroomingBookRules)
{
    runCases({
        {"first groomer", {"add-groomer", "ana", "lima"}, "tosa1\ntosa1\n", 0, "ANA LIMA incluído com a identificação A"},
        {"next free character", {"add-groomer", "ALICE"}, "12345678\n12345678\n", 0, "identificação L"},
        {"no free character", {"add-groomer", "AL"}, "tosa3\ntosa3\n", 1, "Não há identificação livre para esse nome."},
        {"too long", {"add-groomer", "BETO"}, "123456789\n123456789\n", 1, "de 1 a 8 caracteres"},
        {"mismatch", {"add-groomer", "BETO"}, "beto1\nbeto2\n", 1, kMismatch},
    });
    EXPECT_EQ(rows("AGENDA_TOSA", "FUNCIONARIOS"), 2);
    EXPECT_TRUE(identificacaoExiste("L", true)); // a groomer may answer for a job
    EXPECT_TRUE(senhaDosTotaisAceita("A", "TOSA1"));
    EXPECT_TRUE(senhaDosTotaisAceita("L", "12345678"));
    EXPECT_FALSE(senhaDosTotaisAceita("L", "tosa1"));
}

// A staff file whose password key was deleted while MARIA holds a password: adding a member with
// MARIA's password is refused (no new key is made, which would miss MARIA's hash), and so is MARIA's
// login, both saying the file is damaged.
TEST_F(AdminCommandTest, AStaffFileThatLostItsPasswordKeyRefusesAddsAndLogins)
{
    runCases({{"first manager", {"add-staff", "MARIA"}, "1234\n1234\n", 0, "001 - MARIA"}});
    LocalDb("PONTO_2008").execute("DELETE FROM CHAVE_SENHAS");
    runCases({{"no key", {"add-staff", "TESTE SEM SAL"}, "1234\n1234\n", 1, "está danificado: a chave das senhas foi perdida"}});
    EXPECT_EQ(rows("PONTO_2008", "FUNCIONARIOS"), 1);
    EXPECT_EQ(rows("PONTO_2008", "CHAVE_SENHAS"), 0);
    Acesso[0] = 1;
    Acesso[1] = false;
    try {
        answerPasswordPrompt("1234");
        ADD_FAILURE() << "the login went on without the key";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("PONTO_2008 está danificado")) << e.text().toStdString();
    }
    EXPECT_FALSE(Acesso[1].toBool());
}

TEST_F(AdminCommandTest, WrongUseShowsEverySubCommand)
{
    for (const QStringList& args : {QStringList{}, QStringList{"add-vet"}, QStringList{"remove-staff", "MARIA"}}) {
        EXPECT_EQ(run(args, ""), 2);
        for (const char* command : {"add-staff NOME", "add-vet NOME", "add-groomer NOME"})
            EXPECT_TRUE(output.contains(command)) << output.toStdString();
    }
}

// Two installers adding a member with one password at the same moment, on two computers sharing the
// program folder: exactly one member is added; the other command says the password is in use and
// writes nothing.
TEST_F(AdminCommandTest, TwoAddsWithOnePasswordAtOnceAddOneMember)
{
    const struct {
        const char* command;
        const char* file;
        const char* table;
        const char* refused;
    } cases[] = {
        {"add-staff", "PONTO_2008", "FUNCIONARIOS", "Esta senha já é usada por outro funcionário."},
        {"add-vet", "CADASTRO_97", "CADASTRO_VET", "Senha já utilizada por outro membro da clínica."},
    };
    for (const auto& c : cases) {
        passwordHash(c.file, "made"); // the file and its salt, as after an earlier add
        LocalDb::closeAll();
        const std::unique_ptr<QProcess> first = start({c.command, "PRIMEIRO"}, "mesma\nmesma\n");
        const std::unique_ptr<QProcess> second = start({c.command, "SEGUNDO"}, "mesma\nmesma\n");
        QStringList said;
        QList<int> codes;
        for (QProcess* admin : {first.get(), second.get()}) {
            codes << finish(*admin);
            said << output;
        }
        EXPECT_EQ(codes.count(0), 1) << c.command << ": " << said.join(" | ").toStdString();
        EXPECT_EQ(codes.count(1), 1) << c.command;
        const QString loser = said.value(codes.indexOf(1));
        EXPECT_TRUE(loser.contains(QString::fromUtf8(c.refused)) && loser.contains("Nada foi gravado."))
            << c.command << ": " << loser.toStdString();
        EXPECT_EQ(rows(c.file, c.table), 1) << c.command;
    }
}
