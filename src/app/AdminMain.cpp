// The administration command, built with the program: work on the program folder's files that no
// screen can do, such as adding the first manager of a new installation.
//   faunora-admin add-staff NAME   (password twice on standard input, not echoed on a terminal)
#include "core/screens/RefusedInput.h"
#include "core/staff/StaffAdmin.h"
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

int addStaff(const QString& name)
{
    QString password, confirmation;
    if (!readSecret("Senha: ", password) || !readSecret("Confirme a senha: ", confirmation)) {
        say(QStringLiteral("faunora-admin: a senha não foi informada duas vezes; nada foi gravado."));
        return 1;
    }
    const int code = faunora::addStaffWithEveryFlag(name, password, confirmation);
    say(QStringLiteral("Funcionário %1 - %2 incluído, ativo e com todos os acessos, em %3.")
            .arg(code, 3, 10, QLatin1Char('0'))
            .arg(name.simplified(), faunora::LocalDb::pathOf(QStringLiteral("PONTO_2008"))));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.first() != QLatin1String("add-staff")) {
        say(QStringLiteral("Uso: faunora-admin add-staff NOME\n"
                           "Inclui um funcionário ativo com todos os acessos no PONTO_2008 da pasta do programa\n"
                           "(FAUNORA_HOME); a senha (4 a 6 caracteres) é lida duas vezes da entrada padrão."));
        return 2;
    }
    try {
        return addStaff(args.mid(1).join(QLatin1Char(' ')));
    } catch (const faunora::RefusedInput& e) {
        say(QStringLiteral("faunora-admin: %1 Nada foi gravado.").arg(e.text()));
    } catch (const faunora::DbError& e) {
        say(QStringLiteral("faunora-admin: %1").arg(e.text()));
    }
    return 1;
}
