/*
 * Runs an external connector command again and again until the database counts nothing more to
 * synchronise. Both connectors go through repeteEnquantoPendente, which on each pass counts, then
 * asks the LoopBound, then waits for ExecCmd. Prices depend on products: their connector starts
 * only when the product count is 0. A failed count is logged and becomes an empty optional, which
 * stops the work without an exception reaching the caller.
 */
#include "batch/ConnectorRuns.h"

#include "batch/LoopBound.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ProgramPaths.h"
#include "platform/RunTimeLimit.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <exception>
#include <functional>

namespace faunora {

namespace {

// Bounds of one connector loop when the settings say nothing.
constexpr int kConnectorPasses = 50;
constexpr int kConnectorMinutes = 60;

// Where the program of a command lies: as the desktop searched for it, the program folder first.
QString programaDoComando(const QString& nome)
{
    if (QDir::isAbsolutePath(nome))
        return nome;
    // A relative name with a folder in it is resolved against the program folder, and kept as it
    // is when programPath gives nothing.
    if (nome.contains(u'/') || nome.contains(u'\\')) {
        const QString local = programPath(nome);
        return local.isEmpty() ? nome : local;
    }
    // A bare name means the program folder's file if that is there and executable; otherwise the
    // name goes on unchanged for the system's own search.
    const QFileInfo noPrograma(QDir(programFolder()).filePath(nome));
    return noPrograma.isFile() && noPrograma.isExecutable() ? noPrograma.filePath() : nome;
}

std::optional<qint64> contagem(const QString& nome, const std::function<qint64(CentralDb&)>& conta)
{
    // Getting the database is inside the try too, so a lost connection also ends as nullopt.
    // Callers must keep that apart from 0, which means that nothing is pending.
    try {
        CentralDb db = dbProdutos();
        return conta(db);
    } catch (const std::exception& e) {
        writeRunLog(QStringLiteral("Contagem de %1 pendentes falhou: %2").arg(nome, QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

// Runs the command while `pendentes` answers more than 0, within the connector's bound; leaves the
// loop, logged, when the count fails, the command cannot start or the bound is reached.
int repeteEnquantoPendente(const QString& comando, const QString& nome, const std::function<std::optional<qint64>()>& pendentes)
{
    // Made once per call, so the bound covers all passes of the loop together.
    LoopBound limite(QStringLiteral("CONNECTOR"), kConnectorPasses, kConnectorMinutes);
    int execucoes = 0;
    for (;;) {
        const std::optional<qint64> faltam = pendentes();
        // Counting comes before the bound is asked, so a last permitted pass that clears
        // everything ends quietly and is not logged as a limit reached.
        if (!faltam || *faltam <= 0)
            break;
        if (!limite.another()) {
            writeRunLog(QStringLiteral("Conector de %1: limite de %2 atingido com %3 pendentes; tenta de novo no próximo horário.")
                            .arg(nome, limite.reached()).arg(*faltam));
            break;
        }
        // Only a command that cannot start ends the loop here. One that crashes or returns an
        // error status is run again while rows are pending, until the bound stops it.
        if (!ExecCmd(comando))
            break;
        ++execucoes;
    }
    return execucoes;
}

} // namespace

// Double quotes keep a path with blanks in one piece: "Meu Conector.exe" in quotes followed by /p
// gives two parts.
QStringList partesDoComando(const QString& comando) { return QProcess::splitCommand(comando); }

bool ExecCmd(const QString& comando)
{
    const QStringList partes = partesDoComando(comando);
    const StepName etapa(QStringLiteral("Comando %1").arg(comando));
    writeRunLog(QStringLiteral("Comando iniciado: %1").arg(comando));
    // An empty command has no first part to take, so it is reported as one that failed to start.
    const int status = partes.isEmpty()
        ? ProcessFailedToStart
        : runAndWait(programaDoComando(partes.first()), partes.mid(1), -1, programFolder());
    if (status == ProcessFailedToStart) {
        writeRunLog(QStringLiteral("Comando não pôde ser iniciado: %1").arg(comando));
        return false;
    }
    writeRunLog(status == ProcessCrashed ? QStringLiteral("Comando terminou com falha: %1").arg(comando)
                                         : QStringLiteral("Comando terminou (status %1): %2").arg(status).arg(comando));
    return true;
}

std::optional<qint64> ProdutosPendentes()
{
    return contagem(QStringLiteral("produtos"), [](CentralDb& db) {
        // Equal times count as pending, so a product changed at the very moment of its
        // synchronisation is taken again.
        return db.scalar(QStringLiteral("SELECT COUNT(*) AS Qtd FROM produtos WHERE DataModificacao >= DataSincronia"))
            .toLongLong();
    });
}

std::optional<qint64> PrecosPendentes()
{
    return contagem(QStringLiteral("preços"), [](CentralDb& db) {
        // This count also writes: before each pass, a changed price whose validity began before
        // today is moved to today. Prices that start today or later keep their date.
        db.execute(QStringLiteral("UPDATE Precos SET InicioVigencia = ? WHERE DataModificacao > DataSincronia"
                                  " AND InicioVigencia < ?"),
                   {Hoje(), Hoje()});
        return db.scalar(QStringLiteral("SELECT COUNT(*) AS Qtd FROM Precos WHERE DataModificacao >= DataSincronia"))
            .toLongLong();
    });
}

int executaConectorProdutos(const QString& comando)
{
    return repeteEnquantoPendente(comando, QStringLiteral("produtos"), ProdutosPendentes);
}

int executaConectorPrecos(const QString& comando)
{
    // A failed product count holds the prices back just as pending products do, so a result of 0
    // does not tell that no price was pending.
    const std::optional<qint64> produtos = ProdutosPendentes();
    if (!produtos)
        return 0;
    if (*produtos > 0) {
        writeRunLog(QStringLiteral("Conector de preços espera: %1 produtos pendentes.").arg(*produtos));
        return 0;
    }
    return repeteEnquantoPendente(comando, QStringLiteral("preços"), PrecosPendentes);
}

} // namespace faunora
