/*
 * Turns a table's short name into a path, reads the .dbf there for a chosen set of fields, and
 * converts its cells to whole codes or to text. The path functions report nothing about a missing
 * file; leTabelaDbf raises when the read fails. textoDaTabela tries codigoDaTabela first, so a
 * whole number prints the same digits as its code.
 */
#include "core/routines/ErpTables.h"

#include "core/routines/DecimalText.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace faunora {

namespace {

// The entry of `pasta` named `nome` in any case (the exact spelling first), or `nome` when none.
QString entradaDaPasta(const QString& pasta, const QString& nome)
{
    const QDir dir(pasta);
    if (dir.exists(nome))
        return dir.filePath(nome);
    // Where file names are case-sensitive, OPER.DBF still answers to oper.dbf.
    for (const QString& entrada : dir.entryList(QDir::Files))
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(entrada);
    return dir.filePath(nome);
}

} // namespace

QString tabelaDoErp(const QString& nome)
{
    return programPath(QStringLiteral("superdb\\") + nome + QStringLiteral(".dbf"));
}

QString pastaDoPdv()
{
    const QString pasta = setting(QStringLiteral("PDV_DIR")).trimmed();
    if (pasta.isEmpty())
        return programPath(QStringLiteral("PDVARQ"));
    return QDir::isAbsolutePath(pasta) ? QDir::cleanPath(pasta) : programPath(pasta);
}

QString tabelaDoPdv(const QString& nome) { return entradaDaPasta(pastaDoPdv(), nome + QStringLiteral(".dbf")); }

DbfTable leTabelaDbf(const QString& caminho, const QStringList& campos, const QStringList& opcionais)
{
    DbfTable tabela;
    QString erro;
    if (!tabela.read(caminho, &erro, campos + opcionais))
        throw std::runtime_error(erro.toStdString());
    // Only `campos` is enforced: a caller tests for itself whether a field of `opcionais` is
    // there.
    for (const QString& campo : campos)
        if (tabela.field(campo) < 0)
            throw std::runtime_error(
                QStringLiteral("A tabela %1 não tem o campo %2").arg(caminho, campo.toUpper()).toStdString());
    return tabela;
}

std::optional<qint64> codigoDaTabela(const QVariant& valor)
{
    if (!valor.isValid())
        return std::nullopt;
    if (holdsNumber(valor)) {
        // 123.0 gives 123 and 12.5 nothing. The 1e15 bound stays below 2^53 (about 9e15), up to
        // which a double holds each whole number exactly, and keeps the cast within qint64.
        const double numero = valor.toDouble();
        if (!std::isfinite(numero) || numero != std::trunc(numero) || std::fabs(numero) > 1e15)
            return std::nullopt;
        return qint64(numero);
    }
    const QVariant digitos = digitsOrNull(valor.toString().trimmed());
    if (!digitos.isValid())
        return std::nullopt;
    return digitos.toLongLong();
}

QString textoDaTabela(const QVariant& valor)
{
    QString texto;
    if (holdsNumber(valor)) {
        const std::optional<qint64> inteiro = codigoDaTabela(valor);
        texto = inteiro ? QString::number(*inteiro) : readNumberBR(valor).value_or(DecimalText{}).text;
    } else if (valor.isValid()) {
        texto = valor.toString();
    }
    return texto;
}

} // namespace faunora
