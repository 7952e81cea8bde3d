/*
 * Marks a package's visits paid in the local grooming book.
 */
#include "core/routines/GroomingPackages.h"

#include "platform/LocalDb.h"

namespace faunora {

bool chaveDePacoteVazia(const QString& chave) { return chave.trimmed().isEmpty(); }

int marcaVisitasDoPacotePagas(const QString& chave)
{
    if (chaveDePacoteVazia(chave))
        return 0;
    LocalDb db(QStringLiteral("AGENDA_TOSA"));
    // The key is bound untrimmed; trimming serves only the blank test.
    return db.execute(QStringLiteral("UPDATE AGENDA SET PACOTE = 'S' WHERE BUSCAR_ENDERECO = ?"), {chave});
}

} // namespace faunora
