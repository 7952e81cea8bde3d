#pragma once
// The services performed on an appointment: the names its professional offers, the check of a chosen
// name, the launch of one service with its value (unpaid) and the deletion of a launched one.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// The full names of the services the appointment's professional offers, as the server returns them.
QStringList professionalServices(int idAgendamento);

// True when `servico` is one of them.
bool ValidaComboServico(int idAgendamento, const QString& servico);

// A typed value as the launch stores it: read as every typed amount is (readNumberBR: "45,5", "1.500"
// is 1500, "1.234,50"), 0 or more, written with a point ("45.5"). Nothing for an empty text, a sign
// or anything that is no number.
std::optional<QString> launchValue(const QString& typed);
// "Valor: valor acima do limite" when the value does not fit the launch's column; empty when it does.
QString launchValueMisfit(const QString& value);

// Writes one unpaid service of the appointment, by the service's name, under `chave`, the key the
// window made before the launch's first try: a launch whose answer was lost, tried again with the same
// key, finds the line the first wrote (whether it landed before or lands after) and writes no second.
void launchService(int idAgendamento, const QString& servico, const QString& value, const QString& chave);

void deleteLaunchedService(int idServicoRealizado);

} // namespace faunora
