/*
 * Answers the clinic's password prompt and names the rights it can ask for. A right's number picks
 * its texts from kRights and its grant from the member's rights row, so both must keep the same
 * order. answerClinicPrompt takes the number from Acesso[0], finds the member by the password's
 * hash and returns nothing: the caller reads the outcome from the shared Acesso array.
 */
#include "clinic/ClinicLogin.h"

#include "clinic/ClinicFiles.h"
#include "clinic/VetRegister.h"
#include "core/ProcessContext.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"

#include <QSqlQuery>

namespace faunora {

namespace {

struct ClinicRight {
    const char* caption; // what the prompt shows
    const char* label;   // the register's check box
};

// A right is known only by its position: right 10 is the entry at index 9, "INCLUIR ITEM", whose
// check box reads "Incluir Vacina". An entry put in the middle would renumber those after it, and
// a missing one would leave null texts at the end.
const ClinicRight kRights[kClinicRightCount] = {
    {"INCLUIR CLIENTE", "Incluir Cliente"},
    {"ALTERAR CLIENTE", "Alterar Cliente"},
    {"EXCLUIR CLIENTE", "Excluir Cliente"},
    {"INCLUIR PET", "Incluir Pet"},
    {"ALTERAR PET", "Alterar Pet"},
    {"EXCLUIR PET", "Excluir Pet"},
    {"INCLUIR HISTORICO", "Incluir Historico"},
    {"ALTERAR HISTORICO", "Alterar Historico"},
    {"EXCLUIR HISTORICO", "Excluir Historico"},
    {"INCLUIR ITEM", "Incluir Vacina"},
    {"INCLUIR RECEITUARIO", "Incluir Receituario"},
    {"CONSULTAR VETERINARIOS", "Visualizar Veterinarios"},
    {"INCLUIR VETERINARIO", "Incluir Veterinarios"},
    {"EXCLUIR VETERINARIO", "Excluir Veterinarios"},
    {"ALTERAR VETERINARIO", "Alterar Veterinarios"},
    {"ALTERAR RESTRIÇÕES", "Alterar Restrições"},
    {"FECHAR CONTA", "Fechar Conta"},
};

// Turns the 1-based number into an entry, with null for 0, 18 or anything else outside the table,
// so callers must test the result.
const ClinicRight* rightOf(int right)
{
    return right >= 1 && right <= kClinicRightCount ? &kRights[right - 1] : nullptr;
}

} // namespace

QString clinicModuleCaption(int right)
{
    const ClinicRight* r = rightOf(right);
    return r ? QString::fromUtf8(r->caption) : QString();
}

QString clinicRightLabel(int right)
{
    const ClinicRight* r = rightOf(right);
    return r ? QString::fromUtf8(r->label) : QString();
}

QString clinicPasswordHash(const QString& password) { return passwordHash(kClinicRecords, password); }

void answerClinicPrompt(const QString& typed)
{
    if (typed.isEmpty()) {
        answerEmptyPassword();
        return;
    }
    // The typed text only ever reaches the file as the bound hash.
    const QString hash = clinicPasswordHash(typed);
    LocalDb db(kClinicRecords);
    // Two rows are enough to tell a single owner of the password from a shared one, and a shared
    // one logs nobody in.
    QSqlQuery member = db.query(QStringLiteral("SELECT CODIGO, APELIDO, NOME, CRMV FROM CADASTRO_VET "
                                               "WHERE SENHA = ? AND ATIVO = 'S' ORDER BY rowid LIMIT 2"),
                                {hash});
    if (!member.next()) {
        answerUnknownPassword();
        return;
    }
    // The four values are copied before the second next(), which moves the query off this row.
    const QVariantList found{member.value(0), member.value(1), member.value(2), member.value(3)};
    if (member.next()) {
        answerSharedPassword();
        return;
    }
    // Whoever typed the password is the logged user from here on, granted or not.
    const QVariant code = found[0];
    Acesso[3] = userLabel(code, found[1].toString());
    Acesso[4] = code;
    Acesso[5] = found[2].toString();
    Acesso[6] = found[3].toString();
    const std::optional<ClinicRights> rights = loadClinicRights(code.toInt());
    // A member without a rights row is refused with a message of its own, though Acesso[3] to
    // Acesso[6] already name them.
    if (!rights) {
        Acesso[1] = false;
        Acesso[2] = QStringLiteral("NÃO FOI DEFINIDO ACESSOS PARA ESSE FUNCIONARIO");
        return;
    }
    const int asked = Acesso[0].toInt();
    // The null test comes first, so a number out of range is refused before it can index the
    // rights.
    answerRight(rightOf(asked) && (*rights)[size_t(asked - 1)]);
}

} // namespace faunora
