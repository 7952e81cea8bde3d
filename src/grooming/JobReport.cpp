/*
 * Gives new people a one-character identification in FUNCIONARIOS and checks the boxes of a
 * finished job. adicionaTosador runs the whole path: it checks name and password, lets Cria_ID
 * look for a free character through identificacaoExiste, and stores the person through
 * adicionaFuncionario. The box check uses no database.
 */
#include "grooming/JobReport.h"
#include "core/screens/RefusedInput.h"
#include "core/staff/StaffAdmin.h"
#include "grooming/GroomingBook.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "platform/VbFormat.h"

namespace faunora {

bool identificacaoExiste(const QString& ident, bool soTosador)
{
    LocalDb db(kArquivoAgenda);
    const QString sql = soTosador ? QStringLiteral("SELECT count(*) FROM FUNCIONARIOS WHERE ID = ? AND TIPO = 'T'")
                                  : QStringLiteral("SELECT count(*) FROM FUNCIONARIOS WHERE ID = ?");
    return db.scalar(sql, {ident.toUpper()}).toInt() > 0;
}

QString textoSemIdentificacaoLivre() { return QStringLiteral("Não há identificação livre para esse nome."); }

QString Cria_ID(const QString& nome)
{
    // For "ANA" with A taken, N is tried next; if N is taken too, the second A fails again and the
    // result is empty.
    for (const QChar c : nome) {
        // A blank is no identification anyone can type: "ANA LIMA" goes on to L.
        if (!c.isSpace() && !identificacaoExiste(QString(c), false))
            return QString(c);
    }
    return QString();
}

void adicionaFuncionario(const QString& ident, const QString& nome, const QString& senha, const QString& tipo)
{
    LocalDb db(kArquivoAgenda);
    // An empty `tipo` is stored as null, which the TIPO = 'T' test of identificacaoExiste does not
    // match.
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (ID, NOME, SENHA, TIPO) VALUES (?, ?, ?, ?)"),
               {ident, nome, passwordHash(kArquivoAgenda, senha), tipo.isEmpty() ? QVariant() : QVariant(tipo)});
}

QString adicionaTosador(const QString& nome, const QString& senha, const QString& confirmacao)
{
    // Capitals come first because identificacaoExiste compares in capitals and Cria_ID returns the
    // character as it stands in the name.
    const QString name = checkedMemberName(nome, 0).toUpper();
    checkTypedPassword(senha, confirmacao, 1, kSenhaFuncionarioLimite);
    LocalDb db(kArquivoAgenda);
    Transaction t(db);
    const QString ident = Cria_ID(name);
    if (ident.trimmed().isEmpty())
        throw RefusedInput(textoSemIdentificacaoLivre());
    adicionaFuncionario(ident, name, senha, QStringLiteral("T"));
    t.commit();
    return ident;
}

std::optional<int> primeiraCaixaInvalida(const QStringList& valores, const QStringList& respostas)
{
    // The result counts across both lists: with four values, a wrong second answer gives 4 + 1 =
    // 5.
    for (int i = 0; i < valores.size(); ++i) {
        if (valores[i].isEmpty() || Val(valores[i]) < 0)
            return i;
    }
    for (int i = 0; i < respostas.size(); ++i) {
        if (respostas[i] != QLatin1String("S") && respostas[i] != QLatin1String("N"))
            return int(valores.size()) + i;
    }
    return std::nullopt;
}

} // namespace faunora
