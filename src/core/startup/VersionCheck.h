#pragma once
// The version check of start-up: the central table `versao` records the newest program available;
// an older program offers (or, for a newer revision alone, forces) the update and ends.
#include "core/Version.h"

#include <optional>

namespace faunora {

enum class UpdateAction {
    None,  // up to date: start-up goes on
    Offer, // newer major or minor: "Deseja atualizar Agora?" (Yes/No)
    Force, // newer revision of the same major and minor: OK only
};

// What a recorded version asks of a program. No row is "up to date"; only a newer recorded version
// asks for an update, compared as one ordered version.
UpdateAction updateActionFor(const std::optional<ProgramVersion>& recorded, const ProgramVersion& own);

// The first row of `versao`, or nothing when the table is empty.
std::optional<ProgramVersion> recordedVersion();

// Returns when the program is up to date; otherwise asks and ends the run (starting the updater
// when the person agrees or the update is forced). The second form takes the `versao` row as
// start-up already read it.
void VerificaVersao();
void VerificaVersao(const std::optional<ProgramVersion>& recorded);

// Starts the updater (FAUNORA_UPDATER, default "atualizador.exe" of the program folder) with no
// arguments and without waiting, then ends the run. A failure to start it rises with its text.
void ChamaAtualizador();

QString updaterPath();

} // namespace faunora
