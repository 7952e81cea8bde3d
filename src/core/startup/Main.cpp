#include "core/startup/Main.h"

#include "core/startup/BuiltInConnections.h"
#include "core/CommandLine.h"
#include "core/startup/EndRun.h"
#include "core/startup/ModeTable.h"
#include "core/ProcessContext.h"
#include "core/startup/RemoteConfiguration.h"
#include "core/startup/StoreLookup.h"
#include "core/startup/VersionCheck.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"

#include <QDir>
#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

namespace {

// The first row's first column as text; no row gives an empty text (senders then say they cannot send).
QString firstText(CentralDb& db, const QString& sql)
{
    const QVariant value = db.scalar(sql);
    return value.isNull() ? QString() : value.toString();
}

void readStore(CentralDb& db, const QString& letter)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT numLoja, nomeLive from nomeLoja where letraLoja = ?"), {letter});
    if (!q.next())
        return;
    numLoja = short(q.value(0).toInt());
    lojaSelecionada = numLoja;
    nomeLive = q.value(1).toString();
}

// The chooser sets the store, or ends the run. An unattended run has nobody to choose: it ends.
bool chooseStore()
{
    if (isUnattended()) {
        writeRunLog(QStringLiteral("Loja não encontrada para a execução automática: %1").arg(Command().left(1)));
        return false;
    }
    openScreenModal(QStringLiteral("COLETOR_MENU_LOJA_ESCOLHE"));
    return !runEndRequested();
}

// The store number of the letter as typed (not upper-cased); a letter nomeLoja does not know leads
// to the chooser.
bool identifyStoreByTypedLetter(const QString& letter)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT NUMLOJA FROM faunoradb2.nomeLoja WHERE letraLoja = ?"), {letter});
    if (q.next()) {
        numLoja = short(q.value(0).toInt());
        return true;
    }
    return chooseStore();
}

} // namespace

const QStringList& workingFolders()
{
    static const QStringList folders = {QStringLiteral("PEDIDOS"), QStringLiteral("CSV_TRANSF"),
                                        QStringLiteral("CSV_ENTR"), QStringLiteral("CSV_ENTRADA"),
                                        QStringLiteral("CSV_VENDA")};
    return folders;
}

void createWorkingFolders()
{
    const QDir home(programFolder());
    for (const QString& folder : workingFolders()) {
        if (home.exists(folder))
            continue;
        if (!home.mkpath(folder))
            throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1.")
                                         .arg(home.filePath(folder)).toStdString());
    }
}

void readStartupContext(const QString& command)
{
    {
        CentralDb db = dbProdutos();
        urlSMS = firstText(db, QStringLiteral("select url from urlSMS where ativo = 1 limit 1"));
        apiGoogleKey = firstText(db, QStringLiteral("select apikey from apiGoogleKey where ativo = 1 limit 1"));
        readStore(db, command.left(1).toUpper());
    }
    readBackStoreLetterByIdloja();
}

bool Main()
{
    const QString command = Command();
    // Before anything can show a box: a batch run must never wait for a person.
    setUnattended(isUnattendedCommand(command));
    createWorkingFolders();
    CnStringProdutos = builtInCnStringProdutos();
    CnStringClientes = builtInCnStringClientes();
    LeConfiguracaoRemota();
    readStartupContext(command);

    VerificaVersao();
    if (runEndRequested())
        return false;

    if (command.size() <= 1)
        return openScreenModeless(QStringLiteral("COLETOR_MENU_LOJA")) != nullptr;

    const QString letter = command.left(1);
    const bool identified = letter.toUpper() == QLatin1String("Z") ? chooseStore() : identifyStoreByTypedLetter(letter);
    if (!identified)
        return false;

    const QString screen = screenForMode(command.at(1));
    if (screen.isEmpty())
        return false;
    return openScreenModeless(screen) != nullptr;
}

} // namespace faunora
