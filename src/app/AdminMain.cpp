// The administration command, built with the program: work on the program folder's files that no
// screen can do, such as adding the first member of each staff file of a new installation.
//   faunora-admin add-staff NAME    store staff (PONTO_2008)
//   faunora-admin add-vet NAME      clinic staff (CADASTRO_97)
//   faunora-admin add-groomer NAME  groomers (AGENDA_TOSA)
// The password is read twice on standard input, not echoed on a terminal. And:
//   faunora-admin upgrade-central   the central schemas of the program's connection texts brought
//                                   up to this version; each change, and what is left, on standard
//                                   output (status 0 when nothing is left for a later run)
#include "clinic/VetRegister.h"
#include "core/ProcessContext.h"
#include "core/schema/UpgradeCentral.h"
#include "core/screens/RefusedInput.h"
#include "core/startup/BuiltInConnections.h"
#include "core/startup/RemoteConfiguration.h"
#include "core/staff/StaffAdmin.h"
#include "grooming/JobReport.h"
#include "platform/ConnectionText.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

// One line of standard input; on a terminal the typed characters are not shown.
bool readSecret(const char* prompt, QString& line)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s", prompt);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string text;
    const bool ok = bool(std::getline(std::cin, text));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = QString::fromLocal8Bit(text.c_str());
    return ok;
}

// One sub-command per staff file: it adds the member from the name and the password typed twice and
// returns what to say of the member added.
struct SubCommand {
    const char* name;
    const char* file;
    const char* usage;
    QString (*add)(const QString& nome, const QString& senha, const QString& confirmacao);
};

QString code3(int code) { return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')); }

const SubCommand kSubCommands[] = {
    {"add-staff", "PONTO_2008",
     "funcionário da loja, ativo e com todos os acessos; senha de 4 a 6 caracteres, única",
     [](const QString& nome, const QString& senha, const QString& confirmacao) {
         const int code = faunora::addStaffWithEveryFlag(nome, senha, confirmacao);
         return QStringLiteral("Funcionário %1 - %2 incluído, ativo e com todos os acessos").arg(code3(code), nome.simplified());
     }},
    {"add-vet", "CADASTRO_97",
     "membro da clínica, ativo e com todos os acessos; senha de 1 a 6 caracteres, única",
     [](const QString& nome, const QString& senha, const QString& confirmacao) {
         const int code = faunora::addVetWithEveryRight(nome, senha, confirmacao);
         return QStringLiteral("Veterinário %1 - %2 incluído, ativo e com todos os acessos da clínica")
             .arg(code3(code), nome.simplified());
     }},
    {"add-groomer", "AGENDA_TOSA", "tosador da agenda da tosa; senha de 1 a 8 caracteres",
     [](const QString& nome, const QString& senha, const QString& confirmacao) {
         const QString ident = faunora::adicionaTosador(nome, senha, confirmacao);
         return QStringLiteral("Tosador %1 incluído com a identificação %2").arg(nome.simplified().toUpper(), ident);
     }},
};

const SubCommand* subCommandNamed(const QString& name)
{
    for (const SubCommand& command : kSubCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

const char kUpgradeCentral[] = "upgrade-central";

void sayUsage()
{
    QString text = QStringLiteral("Uso: faunora-admin SUBCOMANDO NOME\n"
                                  "Inclui um membro no arquivo da pasta do programa (FAUNORA_HOME); a senha é lida\n"
                                  "duas vezes da entrada padrão.");
    for (const SubCommand& command : kSubCommands)
        text += QStringLiteral("\n  faunora-admin %1 NOME\n      %2 (%3)")
                    .arg(QLatin1String(command.name), QString::fromUtf8(command.usage), QLatin1String(command.file));
    text += QStringLiteral("\nOu: faunora-admin %1\n"
                           "      atualiza os esquemas centrais (FAUNORA_CNSTRING_PRODUTOS e FAUNORA_CNSTRING_CLIENTES)\n"
                           "      para esta versão do programa: inclui só o que falta e diz o que incluiu.")
                .arg(QLatin1String(kUpgradeCentral));
    say(text);
}

int run(const SubCommand& command, const QString& name)
{
    QString password, confirmation;
    if (!readSecret("Senha: ", password) || !readSecret("Confirme a senha: ", confirmation)) {
        say(QStringLiteral("faunora-admin: a senha não foi informada duas vezes; nada foi gravado."));
        return 1;
    }
    const QString added = command.add(name, password, confirmation);
    say(QStringLiteral("%1, em %2.").arg(added, faunora::LocalDb::pathOf(QLatin1String(command.file))));
    return 0;
}

void tellLine(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Where the connection text points, never its password.
QString whereIs(const QString& connectionText)
{
    const faunora::ConnectionText c = faunora::ConnectionText::parse(connectionText);
    return QStringLiteral("%1 em %2").arg(c.database, c.server.isEmpty() ? c.socket : c.server);
}

QString upgradeEnd(const faunora::UpgradeSummary& summary)
{
    QString text = summary.added == 0 ? QStringLiteral("Nada foi incluído")
                                      : QStringLiteral("%1 alteração(ões) feita(s)").arg(summary.added);
    if (summary.complete())
        return text + QStringLiteral(": o banco central tem o que esta versão do programa usa.");
    return text + QStringLiteral("; ficou para depois o que foi dito acima (%1 chave(s) com linhas repetidas, %2 passo(s) "
                                 "que falharam). Rode o comando de novo depois de corrigir.")
                      .arg(summary.heldBack)
                      .arg(summary.failed);
}

// The program's connection texts, as start-up takes them (the settings, then the chain's remote
// configuration), and both schemas brought up to this version.
int runUpgradeCentral()
{
    faunora::CnStringProdutos = faunora::builtInCnStringProdutos();
    faunora::CnStringClientes = faunora::builtInCnStringClientes();
    faunora::LeConfiguracaoRemota();
    tellLine(QStringLiteral("Atualização do banco central: %1; %2.")
                 .arg(whereIs(faunora::CnStringProdutos), whereIs(faunora::CnStringClientes)));
    const faunora::UpgradeSummary summary = faunora::upgradeCentral(
        faunora::CnStringProdutos, faunora::CnStringClientes, tellLine);
    tellLine(upgradeEnd(summary));
    return summary.complete() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool upgrade = args == QStringList{QLatin1String(kUpgradeCentral)};
    const SubCommand* command = args.isEmpty() ? nullptr : subCommandNamed(args.first());
    if (!upgrade && (!command || args.size() < 2)) {
        sayUsage();
        return 2;
    }
    try {
        return upgrade ? runUpgradeCentral() : run(*command, args.mid(1).join(QLatin1Char(' ')));
    } catch (const faunora::RefusedInput& e) {
        say(QStringLiteral("faunora-admin: %1 Nada foi gravado.").arg(e.text()));
    } catch (const faunora::DbError& e) {
        say(QStringLiteral("faunora-admin: %1").arg(e.text()));
    }
    return 1;
}
