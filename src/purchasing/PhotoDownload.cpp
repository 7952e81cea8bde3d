/*
 * Finds recently changed products in the products database and fetches the photos that are not on
 * disk yet, one after another. One failure does not stop the pass: successes are counted, failed
 * barcodes are collected, and photoFailureMessage turns that result into text.
 */
#include "purchasing/PhotoDownload.h"

#include "core/ProcessContext.h"
#include "core/routines/ProductPhoto.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

std::optional<int> photoDaysAnswer(const QString& answer)
{
    // Six digits at most keep toInt within range. " 15 " gives 15, while "-3", "2.5" and "1234567"
    // give nothing.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*\\d{1,6}\\s*$"));
    if (!inteiro.match(answer).hasMatch())
        return std::nullopt;
    return answer.trimmed().toInt();
}

namespace {

// A photo is there when its file holds something: an empty one (left on a stick by a fetch cut off
// as it claimed the name) is no picture.
bool temFoto(const QString& arquivo)
{
    const QFileInfo foto(arquivo);
    return foto.exists() && foto.size() > 0;
}

} // namespace

PhotoDownloadResult downloadNewPhotos(const QDate& desde)
{
    QStringList barras;
    {
        // The inner block ends the database object's life before the fetches begin.
        CentralDb db = dbProdutos();
        barras = db.column(QStringLiteral("SELECT cod_alt FROM produtos WHERE unidade <> 'IN' AND urlFoto LIKE 'http%'"
                                          " AND DataModificacao >= ? ORDER BY DataModificacao DESC"),
                           {desde.toString(Qt::ISODate)});
    }
    PhotoDownloadResult result;
    for (const QString& barra : barras) {
        const QString arquivo = productPhotoPath(barra);
        if (arquivo.isEmpty() || temFoto(arquivo))
            continue;
        const PhotoFetchResult foto = fetchProductPhoto(barra);
        if (foto) {
            ++result.fetched;
            continue;
        }
        // Must be tested before the barcode is appended, or no failure would count as the first.
        if (result.failures.isEmpty())
            result.firstReason = foto.message.section(u'\n', 0, 0);
        result.failures << barra;
    }
    return result;
}

QString photoFailureMessage(const PhotoDownloadResult& result)
{
    if (result.failures.isEmpty())
        return QString();
    const int mostrados = 10;
    QString codigos = result.failures.mid(0, mostrados).join(QStringLiteral(", "));
    // With 13 failures, ten barcodes are listed, followed by " e mais 3".
    if (result.failures.size() > mostrados)
        codigos += QStringLiteral(" e mais %1").arg(result.failures.size() - mostrados);
    return QStringLiteral("%1 foto(s) não puderam ser baixadas (%2 baixada(s)): %3.\n%4")
        .arg(result.failures.size())
        .arg(result.fetched)
        .arg(codigos, result.firstReason);
}

} // namespace faunora
