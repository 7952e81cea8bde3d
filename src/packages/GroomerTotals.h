#pragma once
// What a groomer produced, from the local grooming file AGENDA_TOSA: the sum and number of the
// groomer's worked services on a day and in its month, behind the groomer's own password (or the
// master password); and the groomer's password change.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

// The first groomer whose identification is `ident` (compared upper-cased); nothing when none.
struct Tosador {
    qint64 chave = 0; // ID_FUNC, a key the file gives again once the groomer's row is deleted
    QString ident;    // ID as stored
    QVariant senha;   // the stored hash
};
std::optional<Tosador> tosadorDaIdentificacao(const QString& ident);

// The totals' master password (FAUNORA_SENHA_MESTRE_TOSA).
QString senhaMestreTosa();

// Whether `digitada` is the groomer's own password (letter case does not matter).
bool senhaDoTosadorConfere(const Tosador& tosador, const QString& digitada);

// Whether `digitada` opens the totals of the identification: the master password for anyone, the
// groomer's own password for that groomer; "*" (every groomer) takes the master password only.
bool senhaDosTotaisAceita(const QString& ident, const QString& digitada);

// The two lines of the totals screen for the identification ("*" every groomer) and the shown day:
// the day's sum and the month's 15 %, each with its number of services.
QString linhaTotalDoDia(const QString& ident, const QDate& dia);
QString linhaTotalDoMes(const QString& ident, const QDate& dia);

// Stores the groomer's new password (as its hash), only while the row is still that groomer with the
// password just confirmed. False when the file changed no row (the groomer's row went away, its key
// given to another groomer, or its password changed meanwhile).
bool trocaSenhaDoTosador(const Tosador& tosador, const QString& nova);

} // namespace faunora
