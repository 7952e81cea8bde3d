/*
 * Runs the outside publishing program, reads the file names it listed and stores each photo's
 * public address on the product with that barcode. publicaFotos drives the run, and a step that
 * fails throws before marcaFotosPublicadas updates the database. The FTP functions stand apart and
 * take no part in that run.
 */
#include "catalogue/PhotoPublishing.h"

#include "core/ProcessContext.h"
#include "core/routines/ProductPhoto.h"
#include "platform/FtpUpload.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"

#include <stdexcept>

namespace faunora {

namespace {

[[noreturn]] void falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// Every published address must hold "faunora": it is how the catalogue knows a product has a published
// photo (and is awaiting release). A base without it would mark products nothing ever finds again.
QString baseConferida()
{
    const QString base = enderecoBaseFotos();
    if (!base.contains(QLatin1String("faunora"), Qt::CaseInsensitive))
        falha(QStringLiteral("O endereço das fotos publicadas (FAUNORA_PHOTO_PUBLIC_BASE = \"%1\") não contém \"faunora\":"
                             " nenhuma foto foi marcada como publicada.")
                  .arg(base));
    return base;
}

} // namespace

QString enderecoBaseFotos()
{
    // File names are appended to this base as they are, so a configured value must bring its own
    // closing slash.
    return setting(QStringLiteral("PHOTO_PUBLIC_BASE"), QStringLiteral("http://") + photoServerHost() + u'/');
}

int marcaFotosPublicadas(const QStringList& linhas)
{
    const QString base = baseConferida();
    CentralDb db = dbProdutos();
    Transaction t(db);
    int aplicadas = 0;
    for (const QString& linha : linhas) {
        if (linha.isEmpty())
            continue;
        // The line "789.png" gives barcode 789 and an address ending in 789.png. The suffix is
        // matched in lower case only.
        QString codBar = linha;
        codBar.remove(QStringLiteral(".png"), Qt::CaseSensitive);
        db.execute(QStringLiteral("UPDATE produtos SET urlFoto = ?, rappi = 1, integraEcommerce = 1 WHERE cod_alt = ?"),
                   {base + linha, codBar});
        // Counts the lines whose update ran, even if no product has that barcode.
        ++aplicadas;
    }
    t.commit();
    return aplicadas;
}

void publicaFotos()
{
    // Called only for its exception, so that a bad base stops the run before the long wait;
    // marcaFotosPublicadas checks again afterwards.
    baseConferida();
    const QString programa = programPath(setting(QStringLiteral("PHOTO_SCRIPT"), QStringLiteral("ATUALIZAR.BAT")));
    // toInt gives 0 for a text that is no number, so an unreadable, zero or negative setting falls
    // back to 600000 ms; 90 gives 90000 ms.
    const int segundos = setting(QStringLiteral("PHOTO_SCRIPT_TIMEOUT"), QStringLiteral("600")).toInt();
    const int status = runAndWait(programa, {}, segundos > 0 ? segundos * 1000 : 600000, programFolder());
    if (status == ProcessFailedToStart)
        falha(QStringLiteral("Não foi possível iniciar %1").arg(programa));
    if (status == ProcessTimedOut)
        falha(QStringLiteral("%1 não terminou em %2 s").arg(programa).arg(segundos));
    if (status != 0)
        falha(QStringLiteral("%1 terminou com erro (%2)").arg(programa).arg(status));
    bool lido = false;
    QString grandeDemais;
    const QString fotos = programPath(QStringLiteral("fotos.txt"));
    const QStringList linhas = readTextFileLines(fotos, &lido, &grandeDemais);
    // A filled grandeDemais is itself the message to show; otherwise the general one names the
    // file.
    if (!lido)
        falha(grandeDemais.isEmpty() ? QStringLiteral("Não foi possível ler %1").arg(fotos) : grandeDemais);
    marcaFotosPublicadas(linhas);
    MsgBox(QStringLiteral("Novas Fotos Atualizadas com Sucesso"));
}

bool EnviaFTP(const QString& url, const QString& usuario, const QString& senha, const QString& arquivo,
              const QString& nomeRemoto)
{
    return ftpUpload(url, usuario, senha, arquivo, nomeRemoto, 60);
}

bool testeFTP()
{
    return EnviaFTP(setting(QStringLiteral("FTP_URL"), QStringLiteral("ftp://ftp.faunora.com.br:22")),
                    setting(QStringLiteral("FTP_USER"), QStringLiteral("faunora")), setting(QStringLiteral("FTP_PASSWORD")),
                    programPath(QStringLiteral("teste.txt")), QStringLiteral("teste.txt"));
}

} // namespace faunora
