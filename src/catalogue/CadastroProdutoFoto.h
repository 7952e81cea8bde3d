#pragma once
#include <QDialog>
#include <memory>

namespace faunora {

class ProductPhotoBox;

// "FotoProduto": the large photo of the barcode in Parametro(20); Esc closes it.
class CadastroProdutoFoto : public QDialog {
    Q_OBJECT
public:
    explicit CadastroProdutoFoto(QWidget* parent = nullptr);
    ~CadastroProdutoFoto() override;
    ProductPhotoBox& foto() const { return *m_foto; }

private:
    std::unique_ptr<ProductPhotoBox> m_foto;
};

} // namespace faunora
