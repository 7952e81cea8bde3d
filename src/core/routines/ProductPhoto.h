#pragma once
// Product photos: one PNG file per product in the program folder's FOTOS_PRODUTOS, named by the
// product's barcode, and its fetch from the chain's photo server. The catalogue, the kiosk's price
// screen and the purchase-order screens all read and fetch photos through here.
#include <QString>

namespace faunora {

// Whether a barcode may name a photo file and a photo address: not empty and without "/", "\" or
// "..", so a barcode never reaches another folder or another address of the server.
bool isPhotoBarcode(const QString& barcode);

// "FOTOS_PRODUTOS\<barcode>.png" under the program folder; empty for a barcode that is refused.
QString productPhotoPath(const QString& barcode);

// The photo server's host, with a port where needed (FAUNORA_PHOTO_HOST).
QString photoServerHost();

// "http://<host>/500x500/<barcode>.png", the barcode percent-encoded; empty for a refused barcode.
QString productPhotoUrl(const QString& barcode);

struct [[nodiscard]] PhotoFetchResult {
    bool ok = false;
    QString message; // for the person who asked: what failed and that the old photo was kept
    explicit operator bool() const { return ok; }
};

// Fetches the barcode's photo from the photo server into its file, creating FOTOS_PRODUTOS when
// missing. The file is replaced only by a 200 answer that arrived whole and holds a PNG that decodes,
// written whole through a
// temporary file; a refused barcode is neither fetched nor written, and any other answer, an
// unreachable server or a time-out (FAUNORA_PHOTO_TIMEOUT seconds) leaves the old photo as it was.
PhotoFetchResult fetchProductPhoto(const QString& barcode);

// fetchProductPhoto, and a failure shown in a warning box titled "Foto do Produto".
bool AtualizaFotoProduto(const QString& barcode);

} // namespace faunora
