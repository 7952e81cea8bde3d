#pragma once
// "Fotos" of the order manager: the photos of recently changed products fetched into FOTOS_PRODUTOS
// where no photo is yet, so that the order screens find them on disk.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// The answer to "Buscar fotos a quantos dias?" as a number of days; nothing (the buyer cancels) for
// an empty answer or one that is no whole number of 0 or more.
std::optional<int> photoDaysAnswer(const QString& answer);

struct PhotoDownloadResult {
    int fetched = 0;
    QStringList failures; // the barcodes whose photo could not be fetched, in the order tried
    QString firstReason;  // why the first of them failed
};

// Every active product (unit not "IN") with an http photo address that changed on or after `desde`,
// the most recently changed first: its photo is fetched unless its file holds one (an empty file is
// none). A fetch that fails writes no file and the pass goes on. Products without a barcode that can
// name a file are skipped.
PhotoDownloadResult downloadNewPhotos(const QDate& desde);

// The closing message of a pass with failures (empty when there were none).
QString photoFailureMessage(const PhotoDownloadResult& result);

} // namespace faunora
