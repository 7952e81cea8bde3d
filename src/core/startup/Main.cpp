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
#include "platform/RunTimeLimit.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/StatementBounds.h"

#include <QDir>
#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

namespace {

// Everything start-up reads before its first screen, in one statement: one round trip instead of
// one per read. Each part keeps the row its own query would give (the first one); the flags tell a
// missing row from a row of NULLs.
const QString kStartupReads = QStringLiteral(
    "SELECT (SELECT url FROM urlSMS WHERE ativo = 1 LIMIT 1),"
    " (SELECT apikey FROM apiGoogleKey WHERE ativo = 1 LIMIT 1),"
    " loja.achada, loja.numLoja, loja.nomeLive,"
    " (SELECT IFNULL(letraLoja, '') FROM nomeLoja"
    "  WHERE idloja = IF(loja.achada, IFNULL(loja.numLoja, 0), ?) LIMIT 1),"
    " versao.achada, versao.Major, versao.Minor, versao.Revision,"
    " (SELECT IFNULL(NUMLOJA, 0) FROM faunoradb2.nomeLoja WHERE letraLoja = ? LIMIT 1)"
    " FROM (SELECT 1) AS um"
    " LEFT JOIN (SELECT 1 AS achada, numLoja, nomeLive FROM nomeLoja WHERE letraLoja = ? LIMIT 1) AS loja ON TRUE"
    " LEFT JOIN (SELECT 1 AS achada, Major, Minor, Revision FROM versao LIMIT 1) AS versao ON TRUE");

// A missing row leaves the text empty (senders then say they cannot send).
QString textOrEmpty(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The chooser sets the store, or ends the run. An unattended run has nobody to choose: it could not do
// its job, and its status says so to the scheduler.
bool chooseStore()
{
    if (isUnattended())
        throw std::runtime_error(
            QStringLiteral("Loja não encontrada para a execução automática: %1").arg(Command().left(1)).toStdString());
    openScreenModal(QStringLiteral("COLETOR_MENU_LOJA_ESCOLHE"));
    return !runEndRequested();
}

// The store number of the letter as typed (not upper-cased); a letter nomeLoja does not know leads
// to the chooser.
bool identifyStoreByTypedLetter(const std::optional<short>& store)
{
    if (store) {
        numLoja = *store;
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

StartupReads readStartupContext(const QString& command)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kStartupReads, {int(numLoja), command.left(1), command.left(1).toUpper()});
    q.next();
    urlSMS = textOrEmpty(q.value(0));
    apiGoogleKey = textOrEmpty(q.value(1));
    if (!q.value(2).isNull()) {
        numLoja = short(q.value(3).toInt());
        lojaSelecionada = numLoja;
        nomeLive = q.value(4).toString();
    }
    // No row by idloja keeps the letter as it was.
    if (!q.value(5).isNull())
        letraLoja = q.value(5).toString();
    StartupReads reads;
    if (!q.value(6).isNull())
        reads.recordedVersion = ProgramVersion{q.value(7).toInt(), q.value(8).toInt(), q.value(9).toInt()};
    if (!q.value(10).isNull())
        reads.storeOfTypedLetter = short(q.value(10).toInt());
    return reads;
}

bool Main()
{
    const QString command = Command();
    // Before anything can show a box: a batch run must never wait for a person.
    setUnattended(isUnattendedCommand(command));
    // Nobody watches such a run: it ends within its time limit, wedged or not (start-up's own reads
    // included).
    if (unattendedRunEndsByItself(command))
        limitWholeRun(QStringLiteral("Execução %1").arg(command));
    // Its statements may take what its work needs (a month of receipts, a whole table): nobody's
    // window waits on them.
    setBatchStatementBoundsForWholeRun(isUnattendedCommand(command));
    createWorkingFolders();
    CnStringProdutos = builtInCnStringProdutos();
    CnStringClientes = builtInCnStringClientes();
    caminhoBancoERP = setting(QStringLiteral("ERP_FDB")).trimmed();
    LeConfiguracaoRemota();
    const StartupReads reads = readStartupContext(command);

    VerificaVersao(reads.recordedVersion);
    if (runEndRequested())
        return false;

    if (command.size() <= 1)
        return openScreenModeless(QStringLiteral("COLETOR_MENU_LOJA")) != nullptr;

    const QString letter = command.left(1);
    const bool identified = letter.toUpper() == QLatin1String("Z") ? chooseStore() : identifyStoreByTypedLetter(reads.storeOfTypedLetter);
    if (!identified)
        return false;

    const QString screen = screenForMode(command.at(1));
    if (screen.isEmpty())
        return false;
    return openScreenModeless(screen) != nullptr;
}

} // namespace faunora
