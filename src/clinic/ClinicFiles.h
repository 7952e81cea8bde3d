#pragma once
// The clinic's two local files and what the clinic screens share about them.
#include <QDate>
#include <QString>
#include <optional>

namespace faunora {

// Clients, pets, weights, veterinarians and their rights.
inline const QString kClinicRecords = QStringLiteral("CADASTRO_97");
// The item ledger, the clinical history and the clinic's documents.
inline const QString kClinicHistory = QStringLiteral("HISTORICO_CLINICO");

// The clinic's connection texts for the rest of the run: the products schema goes back to start-up's
// own text (a replacement from the remote configuration no longer applies); the customers schema takes
// FAUNORA_CNSTRING_CLIENTES_VET, and keeps start-up's text when that is unset.
void useClinicConnections();

// A stored ISO day ("2024-03-01") as the screens show it ("01/03/2024"); other texts as they stand.
QString clinicDay(const QVariant& stored);
// A day typed as the clinic screens ask for it, "dd/mm/aaaa"; none for anything else.
std::optional<QDate> typedClinicDay(const QString& typed);

} // namespace faunora
