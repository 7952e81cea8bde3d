#pragma once
// The groomers' side of a finished job: who did it (a groomer, "T") and who helped (anyone), the
// identification a new person gets, and the checks of the report's values and answers.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// Whether a person with that identification exists (only groomers when `soTosador`).
bool identificacaoExiste(const QString& ident, bool soTosador);

// The identification for a new person: the first character of the name no one has yet, trying each
// character in turn (blanks skipped); empty when none is free.
QString Cria_ID(const QString& nome);
QString textoSemIdentificacaoLivre(); // what is said when it is empty

// The new person's password box takes up to this many characters.
constexpr int kSenhaFuncionarioLimite = 8;

// Adds a person with the identification, name and password (kept as its hash); `tipo` "T" makes a
// groomer, who may answer for a job.
void adicionaFuncionario(const QString& ident, const QString& nome, const QString& senha,
                         const QString& tipo = QString());

// Adds a groomer for faunora-admin: the name in capitals, the identification from Cria_ID, the
// password typed twice (1 to 8 characters), in one transaction, the file made from its script when
// missing. Returns the identification; throws RefusedInput, with nothing written, when the name or
// the password is refused or the name has no free identification.
QString adicionaTosador(const QString& nome, const QString& senha, const QString& confirmacao);

// The first box that keeps the report from being completed: a value that is empty or reads below 0,
// or an answer other than "S" or "N". Boxes in order: the four values, then the five answers.
std::optional<int> primeiraCaixaInvalida(const QStringList& valores, const QStringList& respostas);

} // namespace faunora
