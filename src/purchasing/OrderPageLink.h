#pragma once
// The address of a saved order's page on the chain's web host, which shows the order to the supplier
// by its ChaveURL: the order manager copies it, the supplier mail links it.
#include <QString>

namespace faunora {

// "http://<FAUNORA_WEB_HOST>/pedido.php?id=" followed by the key as saved.
QString orderPageUrl(const QString& chaveUrl);

} // namespace faunora
