#pragma once
// "Produtos em Destaque": eight product slots of the featured product "7896181211822". A click on any
// photo draws that product's photo into all eight, a double-click opens its photo screen; the labels
// keep their design texts and "PEDIR AGORA" does nothing. Esc closes it.
#include <QDialog>
#include <array>
#include <memory>

namespace faunora {

class ProductPhotoBox;

class Pedido_Valida_Destaque : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 8;
    explicit Pedido_Valida_Destaque(QWidget* parent = nullptr);
    ~Pedido_Valida_Destaque() override;

    // The featured product's photo in every slot (white where there is none).
    void desenhaSlots();
    // Its photo screen, over the board.
    void abreFoto();

private:
    void criaSlot(int i);

    std::array<std::unique_ptr<ProductPhotoBox>, kSlots> m_fotos;
};

// The barcode of the featured product.
inline constexpr const char* kProdutoDestaque = "7896181211822";

} // namespace faunora
