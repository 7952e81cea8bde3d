#include "catalogue/CadastroProdutoFoto.h"

#include "catalogue/FormBoxes.h"
#include "core/ProcessContext.h"
#include "core/routines/ProductPhotoBox.h"
#include "platform/FormHelpers.h"


namespace faunora {

CadastroProdutoFoto::CadastroProdutoFoto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CadastroProdutoFoto"));
    setWindowTitle(QStringLiteral("FotoProduto"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(10200), twips(10200));
    // By its name: a selector of the class would need its namespaced name and match nothing else.
    setStyleSheet(QStringLiteral("#CadastroProdutoFoto { background-color: black; }"));
    m_foto = std::make_unique<ProductPhotoBox>(this, twipsRect(90, 90, 10000, 10000));
    m_foto->CarregaFoto(Parametro[20].toString());
    onEscape(this, [this] { close(); });
}

CadastroProdutoFoto::~CadastroProdutoFoto() = default;

} // namespace faunora
