/*
 * Sends a fixed list of UPDATE statements to the customers' database, in three groups driven by
 * the tables below: register repairs, city codes, then the remaining field repairs. SaneiaClientes
 * walks the tables in order and appends one figure per statement, so a result's place in the
 * returned list identifies its statement. codigoIbge settles each city's code before its statement
 * is sent.
 */
#include "batch/SaneiaClientes.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"

#include <QRegularExpression>

namespace faunora {

namespace {

// Statements 1 to 4, on `clientes`: each also stamps `dataModificacao` with the moment it is sent.
const char* const kCorrecoesDoCadastro[] = {
    "UPDATE clientes SET celular = '900000000', ddd_celular = '00', dataModificacao = ?,"
    " datasincronia = '2000-01-01' WHERE celular = ''",
    "UPDATE clientes SET TIPOCLASSIFICADOR = 'CLIENTE FIDELIDADE', CLASSIFICADOR = 'UPA', dataModificacao = ?,"
    " datasincronia = '2000-01-01' WHERE TIPOCLASSIFICADOR IS NULL OR CLASSIFICADOR IS NULL",
    "UPDATE clientes SET telefone = REPLACE(telefone, '-', ''), celular = REPLACE(celular, '-', ''),"
    " cep = REPLACE(cep, '-', ''), dataModificacao = ?, datasincronia = '2000-01-01'"
    " WHERE cep LIKE '%-%' OR telefone LIKE '%-%' OR celular LIKE '%-%'",
    "UPDATE clientes SET dataModificacao = ?, datasincronia = '2000-01-01'"
    " WHERE DataModificacao = '0000-00-00 00:00:00'",
};

// Statements 5 to 11: the city's IBGE code where it is missing ('0'). The patterns go to the
// database's LIKE with its own collation ("S_O PAULO" also catches the name without its accent).
struct CodigoDaCidade {
    // A LIKE pattern: % stands for any run of characters, _ for exactly one.
    const char* padrao;
    // Exactly one of this and `ajuste` is set in each row; codigoIbge looks at this one first.
    const char* codigo;  // fixed, or
    const char* ajuste;  // the setting that holds it
};
const CodigoDaCidade kCodigosDasCidades[] = {
    {"POMARI%", nullptr, "IBGE_POMARINA"}, {"CAMPINAS", "3509502", nullptr},
    {"Cerrádo%", nullptr, "IBGE_CERRADO"}, {"JUNDIAÍ%", "3525904", nullptr},
    {"Campestré%", nullptr, "IBGE_CAMPESTRE"}, {"S_O PAULO", "3550308", nullptr},
    {"RIBEIRI_HA", nullptr, "IBGE_RIBEIRINHA"},
};

// The test for '0' keeps codes already present. It also means that a row filled by one pattern is
// not changed by a later one.
const char* const kCodigoDaCidade = "UPDATE CLIENTES_SEM_SINCRONIA SET cidade_ibge = ?, datasincronia = '2000-01-01'"
                                    " WHERE cidade LIKE ? AND cidade_ibge = '0'";

// Statements 12 to 15, on CLIENTES_SEM_SINCRONIA.
struct CorrecaoSemSincronia {
    const char* sql;
    // Must agree with the statement's placeholders: true for one ?, false for none.
    bool comHoje; // binds today's date
};
const CorrecaoSemSincronia kCorrecoesSemSincronia[] = {
    {"UPDATE CLIENTES_SEM_SINCRONIA SET datanascimento = '2000-01-01', datasincronia = '2000-01-01'"
     " WHERE datanascimento < '1910-01-01'", false},
    {"UPDATE CLIENTES_SEM_SINCRONIA SET datanascimento = '2000-01-01', datasincronia = '2000-01-01'"
     " WHERE datanascimento > ?", true},
    {"UPDATE CLIENTES_SEM_SINCRONIA SET email = NULL, datasincronia = '2000-01-01' WHERE email NOT LIKE '%@%.%'",
     false},
    {"UPDATE CLIENTES_SEM_SINCRONIA SET ddd = NULL, telefone = NULL, datasincronia = '2000-01-01' WHERE ddd = '0'",
     false},
};

// The town's code: fixed, or its setting when that holds seven digits; empty (logged) otherwise.
QString codigoIbge(const CodigoDaCidade& cidade)
{
    if (cidade.codigo)
        return QString::fromLatin1(cidade.codigo);
    const QString nome = QString::fromLatin1(cidade.ajuste);
    // Trimmed first, so blanks around seven digits do not make the setting invalid.
    const QString codigo = setting(nome).trimmed();
    static const QRegularExpression seteDigitos(QStringLiteral("^[0-9]{7}$"));
    if (seteDigitos.match(codigo).hasMatch())
        return codigo;
    writeRunLog(QStringLiteral("Saneamento de clientes: FAUNORA_%1 %2; as cidades \"%3\" ficam sem código IBGE")
                    .arg(nome, codigo.isEmpty() ? QStringLiteral("não definido") : QStringLiteral("não tem sete dígitos"),
                         QString::fromUtf8(cidade.padrao)));
    return {};
}

} // namespace

QList<int> SaneiaClientes()
{
    CentralDb db = dbClientes();
    QList<int> linhas;
    // Each of these statements has a single placeholder, the time stamp. Rows stamped by the first
    // three no longer hold the zero date that the fourth looks for.
    for (const char* sql : kCorrecoesDoCadastro)
        linhas << db.execute(QString::fromLatin1(sql), {Agora()});
    for (const CodigoDaCidade& cidade : kCodigosDasCidades) {
        const QString codigo = codigoIbge(cidade);
        // The -1 holds the skipped city's place, so later figures do not shift. The pattern is
        // read as UTF-8 because some names carry accents.
        linhas << (codigo.isEmpty() ? -1
                                    : db.execute(QString::fromLatin1(kCodigoDaCidade),
                                                 {codigo, QString::fromUtf8(cidade.padrao)}));
    }
    for (const CorrecaoSemSincronia& c : kCorrecoesSemSincronia)
        linhas << db.execute(QString::fromLatin1(c.sql), c.comHoje ? QVariantList{Hoje()} : QVariantList{});
    int corrigidas = 0;
    // Skipped statements count as nothing: 3, -1 and 5 add up to 8. A row repaired by two
    // statements counts twice.
    for (int n : linhas)
        corrigidas += qMax(n, 0);
    writeRunLog(QStringLiteral("Saneamento de clientes: linhas corrigidas: %1").arg(corrigidas));
    return linhas;
}

} // namespace faunora
