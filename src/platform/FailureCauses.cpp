/*
 * Turns a failed transfer or file operation into one short cause for staff, after writing the
 * technical text to the run log. Transfers are judged by the peer's answer code first and
 * libcurl's result second. File failures are judged by what the disk shows at the moment of
 * asking: first the folder and the name, then the error itself, refined by probing permissions.
 * The probes run after the failure, so they describe the disk as it is now, and an empty string
 * from one means that it found nothing and the next should be asked.
 */
#include "platform/FailureCauses.h"

#include "platform/FileWrite.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora {

namespace {

// Words for a transfer that got no usable refusal from the peer. CURLE_OK does not arrive here,
// since transferCause answers it itself; codes without a case of their own share the general
// sentence at the end.
QString causeOfCode(int curlCode, const QString& peer)
{
    switch (curlCode) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("tempo esgotado");
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return QStringLiteral("o %1 não respondeu").arg(peer);
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("o %1 interrompeu a resposta").arg(peer);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o %1 não foi encontrado na rede").arg(peer);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("o endereço do %1 é inválido").arg(peer);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("o %1 recusou o usuário ou a senha").arg(peer);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("a conexão segura com o %1 falhou").arg(peer);
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("o %1 redirecionou o pedido vezes demais").arg(peer);
    default:
        return QStringLiteral("falha na comunicação com o %1").arg(peer);
    }
}

// System calls take the encoded bytes, not the QString. A bare name such as "a.csv" gives ".", and
// "/a.csv" gives "/", so the result can go to stat as it is.
QByteArray folderOfPath(const QString& path) { return folderOf(QFile::encodeName(path)); }

// What the disk shows now of a path that failed: a missing folder, a folder in its place; empty
// when the path itself is sound (or its links go round, which its error says).
QString causeOfPath(const QString& path)
{
    struct stat info {};
    if (::stat(folderOfPath(path).constData(), &info) != 0)
        return errno == ELOOP ? QString() : QStringLiteral("pasta inexistente");
    // The parent can exist and still be a plain file: for "/x/notes.txt/a.csv" the stat succeeds
    // on notes.txt, and this check catches it.
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("pasta inexistente");
    // This also answers EISDIR, which is why causeOfErrno has no case for it.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return QStringLiteral("o nome é de uma pasta");
    return QString();
}

// Why a new file could not be made in a folder that is there: the folder's own refusal, to the account
// the files are written as.
QString causeOfNewFile(const QString& path)
{
    // AT_EACCESS checks with the effective ids, which are the ones an open uses. Making an entry
    // in a folder needs both the write and the search right, hence the two flags.
    if (::faccessat(AT_FDCWD, folderOfPath(path).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return QString();
    return errno == EROFS ? QStringLiteral("a pasta é somente para leitura")
                          : QStringLiteral("sem permissão para criar arquivos na pasta");
}

QString causeOfError(const QFileDevice& file)
{
    // The device's error decides where it is specific. Others, such as a plain open error, leave
    // the switch and are explained by looking at the file.
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("sem espaço em disco");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de acesso");
    case QFileDevice::ReadError:
        return QStringLiteral("falha ao ler o arquivo");
    case QFileDevice::WriteError:
        return QStringLiteral("falha ao gravar o arquivo");
    default:
        break;
    }
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("arquivo inexistente");
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("sem permissão de acesso");
    return QStringLiteral("o arquivo não pôde ser aberto");
}

// Why a file that is there may not be written by this account: it is another account's, or its own
// set read-only; empty when this account may write it, or the disk is what refuses (its folder says so).
QString causeOfExistingFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat file {};
    // The order matters: errno is read only after faccessat has failed, so it holds that call's
    // reason and not an older one. A file that is not there ends the test at stat, leaving the
    // folder to be asked.
    if (::stat(name.constData(), &file) != 0 || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ||
        errno == EROFS)
        return QString();
    return file.st_uid == ::geteuid() ? QStringLiteral("o arquivo %1 é somente leitura").arg(QFileInfo(path).fileName())
                                      : QStringLiteral("o arquivo %1 pertence a outra conta").arg(QFileInfo(path).fileName());
}

QString causeOfErrno(const QString& path, int errnoValue)
{
    // A refusal has several possible sources, so the file is asked first and its folder second.
    // With EROFS the file is skipped, as its owner and mode are not what refused. If neither probe
    // finds a reason, the switch below still gives a general one.
    if (errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS) {
        const QString refusal = errnoValue != EROFS ? causeOfExistingFile(path) : QString();
        if (!refusal.isEmpty())
            return refusal;
        if (const QString folder = causeOfNewFile(path); !folder.isEmpty())
            return folder;
    }
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("sem espaço em disco");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    // Comes from a writer that must not replace a file, once the name turned out to be taken.
    case EEXIST:
        return QStringLiteral("o arquivo %1 já existe").arg(QFileInfo(path).fileName());
    case ELOOP:
        return QStringLiteral("os atalhos do caminho dão voltas ou passam de 40");
    // appendToFile ends with this code when another holder kept the file's lock past the wait.
    case EWOULDBLOCK:
        return QStringLiteral("o arquivo %1 está em uso por outro programa").arg(QFileInfo(path).fileName());
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de acesso");
    case ENOENT:
        return QStringLiteral("arquivo inexistente");
    default:
        return QStringLiteral("falha ao gravar o arquivo");
    }
}

} // namespace

QString transferCause(int curlCode, long answerCode, const QString& peer, const QString& technical)
{
    // Both texts go in through one arg call, so a percent sequence inside the technical text, as
    // in an encoded address, is not taken for a placeholder.
    writeRunLog(QStringLiteral("%1: %2").arg(peer, technical));
    // A transfer that libcurl calls complete is here only because its answer was unwelcome, so it
    // counts as refused whatever the code. Otherwise an answer of 400 or more does: 404 gives
    // "código 404", while 0 with a failed connection goes on to causeOfCode.
    const bool refused = curlCode == CURLE_OK || answerCode >= 400;
    // These two say more than the number would: a login refused with reply 535 is reported as a
    // wrong user or password, and a timeout after an error status stays a timeout.
    if (refused && curlCode != CURLE_LOGIN_DENIED && curlCode != CURLE_OPERATION_TIMEDOUT)
        return QStringLiteral("o %1 recusou o pedido (código %2)").arg(peer).arg(answerCode);
    return causeOfCode(curlCode, peer);
}

QString fileCause(const QFileDevice& file)
{
    writeRunLog(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    const QString path = causeOfPath(file.fileName());
    return path.isEmpty() ? causeOfError(file) : path;
}

QString fileCause(const QString& path, int errnoValue)
{
    // The error arrives by value, so the system calls made from here on may change errno without
    // altering the cause.
    writeRunLog(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errnoValue))));
    const QString folder = causeOfPath(path);
    return folder.isEmpty() ? causeOfErrno(path, errnoValue) : folder;
}

} // namespace faunora
