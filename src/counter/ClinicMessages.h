#pragma once
// The clinic's messages to the counter (msgcx of the local file HIST_VET) and the clinic's status
// light of the store (STATUS_VET of PONTO_2008).
#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace faunora {

struct ClinicMessage {
    qint64 id = 0;
    QString mensagem, data, hora;
};

// Unread messages of every store in the file.
int unreadClinicMessages();
// The first unread message (file order), if any.
std::optional<ClinicMessage> firstUnreadClinicMessage();
void markClinicMessageRead(qint64 id);
// The text of the box that shows a message (line breaks written LF then CR, as the clinic's box had).
QString clinicMessagePrompt(const ClinicMessage& message);

// The clinic's status of the store: 1 green, 2 yellow, 3 red; nothing when the store has no row.
std::optional<int> clinicStatus(int store);
// Colours of the three lights for a status; nothing for a status other than 1 to 3.
std::optional<std::array<QColor, 3>> clinicLightColours(int status);
// The dimmed colours the lights have before any status is known.
std::array<QColor, 3> dimmedClinicLights();

} // namespace faunora
