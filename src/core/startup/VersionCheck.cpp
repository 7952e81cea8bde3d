/*
 * Decides at start-up whether the running program may go on. updateActionFor only compares two
 * versions; VerificaVersao turns its answer into a message box and then into ChamaAtualizador or
 * EndRun.
 */
#include "core/startup/VersionCheck.h"

#include "core/startup/EndRun.h"
#include "core/ProcessContext.h"
#include "core/startup/ProgramStart.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QDir>
#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

namespace {
const QString kTitle = QStringLiteral("Nova Versão");
const QString kFirstLine = QStringLiteral("Nova versão Disponivel.\r\n");
} // namespace

UpdateAction updateActionFor(const std::optional<ProgramVersion>& recorded, const ProgramVersion& own)
{
    // From here on the recorded version is known to be newer, so the next test needs only
    // inequality. For an own version 5.1.10, a record of 5.2.0 offers, 5.1.11 forces, and 5.0.99
    // or 5.1.10 does nothing.
    if (!recorded || *recorded <= own)
        return UpdateAction::None;
    if (recorded->major != own.major || recorded->minor != own.minor)
        return UpdateAction::Offer;
    return UpdateAction::Force;
}

std::optional<ProgramVersion> recordedVersion()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT Major, Minor, Revision FROM versao"));
    if (!q.next())
        return std::nullopt;
    return ProgramVersion{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
}

void VerificaVersao() { VerificaVersao(recordedVersion()); }

void VerificaVersao(const std::optional<ProgramVersion>& recorded)
{
    switch (updateActionFor(recorded, kProgramVersion)) {
    case UpdateAction::None:
        return;
    case UpdateAction::Offer:
        // Answering No does not let the older program go on: EndRun is called directly here, and
        // through ChamaAtualizador after Yes.
        if (MsgBox(kFirstLine + QStringLiteral("Deseja atualizar Agora?"), vbYesNo, kTitle) == vbYes)
            ChamaAtualizador();
        else
            EndRun();
        return;
    case UpdateAction::Force:
        MsgBox(kFirstLine + QStringLiteral("Fechar todos os programas para Atualizar?"), vbOKOnly, kTitle);
        ChamaAtualizador();
        return;
    }
}

QString updaterPath()
{
    return setting(QStringLiteral("UPDATER"), QDir(programFolder()).filePath(QStringLiteral("atualizador.exe")));
}

void ChamaAtualizador()
{
    const QString program = updaterPath();
    // The throw leaves before EndRun, so the run is not ended here unless the updater was started.
    if (!startProgramDetached(program, {}))
        throw std::runtime_error(
            QStringLiteral("Não foi possível iniciar o atualizador (%1).").arg(program).toStdString());
    EndRun();
}

} // namespace faunora
