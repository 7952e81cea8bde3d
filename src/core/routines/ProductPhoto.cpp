/*
 * Maps a barcode to a local file and to a server address, and carries the PNG from one to the
 * other. Both mappings apply the same barcode test and answer a refused one with an empty text.
 * The fetch goes through fixed stages (path, request, check of the answer, folder, write), and the
 * first that fails ends it with a message, so the file is touched only in the last.
 */
#include "core/routines/ProductPhoto.h"

#include "imaging/ImageHelpers.h"
#include "platform/FileWrite.h"
#include "platform/Http.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"

#include <QUrl>

namespace faunora {

namespace {

const QString kPhotoFolder = QStringLiteral("FOTOS_PRODUTOS");
// The eight bytes that open every PNG; testing them first turns away an error page or another
// image format without decoding it.
const QByteArray kPngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

// Every failure passes through here, so `why` has to read as the end of a sentence, without its
// own full stop.
PhotoFetchResult failed(const QString& barcode, const QString& why)
{
    return {false, QStringLiteral("A foto do produto %1 não foi atualizada: %2.\nA foto anterior foi mantida.")
                       .arg(barcode, why)};
}

HttpOptions photoRequestOptions()
{
    HttpOptions options = serviceRequestOptions(QStringLiteral("PHOTO_TIMEOUT"), 60);
    options.peer = QStringLiteral("servidor de fotos");
    return options;
}

// A photo is kept only when the whole answer arrived and it is a PNG that decodes.
QString answerProblem(const HttpResponse& answer)
{
    if (!answer.ok)
        return answer.error;
    if (answer.status != 200)
        return QStringLiteral("o servidor de fotos respondeu %1").arg(answer.status);
    // What the photo box shows decodes within the pixel rule; it is decoded small here, only to know.
    if (!answer.body.startsWith(kPngSignature) || ImageHelpers::ReadPictureBytes(answer.body, "png", QSize(1, 1)).isNull())
        return QStringLiteral("a resposta do servidor de fotos não é uma imagem PNG");
    return QString();
}

} // namespace

bool isPhotoBarcode(const QString& barcode)
{
    // Two dots are refused wherever they stand, even without a slash: "789..1" names no photo.
    return !barcode.isEmpty() && !barcode.contains(u'/') && !barcode.contains(u'\\') &&
           !barcode.contains(QStringLiteral(".."));
}

QString productPhotoPath(const QString& barcode)
{
    if (!isPhotoBarcode(barcode))
        return QString();
    return programPath(kPhotoFolder + u'\\' + barcode + QStringLiteral(".png"));
}

QString photoServerHost() { return setting(QStringLiteral("PHOTO_HOST"), QStringLiteral("fotos.faunora.com.br")); }

QString productPhotoUrl(const QString& barcode)
{
    if (!isPhotoBarcode(barcode))
        return QString();
    // Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing: "12 3" becomes
    // "12%203".
    return QStringLiteral("http://") + photoServerHost() + QStringLiteral("/500x500/") +
           QString::fromLatin1(QUrl::toPercentEncoding(barcode)) + QStringLiteral(".png");
}

PhotoFetchResult fetchProductPhoto(const QString& barcode)
{
    const QString path = productPhotoPath(barcode);
    // This also covers the address below, which is empty for exactly the same barcodes.
    if (path.isEmpty())
        return failed(barcode, QStringLiteral("o código de barras não pode nomear uma foto"));
    const HttpResponse answer = httpGet(productPhotoUrl(barcode), photoRequestOptions());
    const QString problem = answerProblem(answer);
    if (!problem.isEmpty())
        return failed(barcode, problem);
    // Stands when the folder step fails, since the || then skips writeWholeFile, which is given
    // this text to fill in with its own cause.
    QString cause = QStringLiteral("a pasta não pôde ser criada");
    if (!ensureProgramFolder(kPhotoFolder) || !writeWholeFile(path, answer.body, &cause))
        return failed(barcode, QStringLiteral("não foi possível gravar o arquivo da foto: ") + cause);
    return {true, QString()};
}

bool AtualizaFotoProduto(const QString& barcode)
{
    const PhotoFetchResult result = fetchProductPhoto(barcode);
    if (!result)
        MsgBox(result.message, vbExclamation, QStringLiteral("Foto do Produto"));
    return result.ok;
}

} // namespace faunora
