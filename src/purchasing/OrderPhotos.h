#pragma once
// The product photos of the order preview: the photo frame beside the main grid, the fetch of one
// line's photo or of every line's, and the wrong-photo notice to the chain's photo staff.
#include <QString>

namespace faunora {

// The four lines of the wrong-photo notice: the product, its barcode, the store that noticed and the
// address the person suggested (empty when none).
QString textoFotoErrada(const QString& descricao, const QString& codBarra, int loja, const QString& nomeLoja,
                        const QString& sugestao);

} // namespace faunora
