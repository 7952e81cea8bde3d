/*
 * Builds the name, local path and web address of a promotion's two posters from its id, and
 * downloads them. posterPath and posterUrl share posterFileName, so an image is stored under the
 * name it has on the server. fetchPosters gathers both answers in memory and checks them before it
 * creates the folder or writes a file.
 */
#include "promotions/PromotionPosters.h"

#include "imaging/ImageSurface.h"
#include "platform/FileWrite.h"
#include "platform/Http.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"

#include <array>

namespace faunora {

namespace {

const QString kPosterFolder = QStringLiteral("CARTAZ");

HttpOptions posterRequestOptions()
{
    HttpOptions options = serviceRequestOptions(QStringLiteral("WEB_TIMEOUT"), 60);
    options.peer = QStringLiteral("servidor de cartazes");
    return options;
}

// Why an answer cannot become a poster file; empty when it can.
QString answerProblem(const HttpResponse& answer)
{
    if (!answer.ok)
        return answer.error;
    if (answer.status != 200)
        return QStringLiteral("o servidor respondeu %1").arg(answer.status);
    // A page of text sent with status 200 would pass the tests above, so the body is decoded once
    // as a picture; the result is thrown away and the bytes are saved as received.
    ImageSurface probe;
    if (!probe.LoadPicture_Stream(answer.body, 256, 256))
        return QStringLiteral("a resposta não é uma imagem");
    return QString();
}

PosterFetch failed(const QString& file, const QString& why)
{
    return {false, QStringLiteral("Não foi possível baixar o cartaz %1: %2.\nNada foi copiado.").arg(file, why)};
}

} // namespace

QString posterFileName(int id, PosterKind kind)
{
    return QString::number(id) + (kind == PosterKind::A4 ? QStringLiteral("_A4.png") : QStringLiteral(".png"));
}

QString posterPath(int id, PosterKind kind) { return programPath(kPosterFolder + u'\\' + posterFileName(id, kind)); }

QString posterUrl(int id, PosterKind kind)
{
    return QStringLiteral("http://") + setting(QStringLiteral("WEB_HOST"), QStringLiteral("web.faunora.local"))
           + QStringLiteral("/cartaz/") + posterFileName(id, kind);
}

PosterFetch fetchPosters(int id)
{
    const PosterKind kinds[] = {PosterKind::Sheet, PosterKind::A4};
    std::array<QByteArray, 2> images;
    // `images` follows the order of `kinds`, so index i names the same poster in both loops. A
    // failure here returns with the disk untouched.
    for (int i = 0; i < 2; ++i) {
        const HttpResponse answer = httpGet(posterUrl(id, kinds[i]), posterRequestOptions());
        const QString problem = answerProblem(answer);
        if (!problem.isEmpty())
            return failed(posterFileName(id, kinds[i]), problem);
        images[i] = answer.body;
    }
    if (!ensureProgramFolder(kPosterFolder))
        return failed(posterFileName(id, PosterKind::Sheet), QStringLiteral("a pasta CARTAZ não pôde ser criada"));
    for (int i = 0; i < 2; ++i) {
        QString cause;
        if (!writeWholeFile(posterPath(id, kinds[i]), images[i], &cause))
            return failed(posterFileName(id, kinds[i]), QStringLiteral("o arquivo não pôde ser gravado: ") + cause);
    }
    return {true, QString()};
}

} // namespace faunora
