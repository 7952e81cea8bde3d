#pragma once
// The store's price-check window: staff type a barcode, an ERP code or the beginning of a
// description and Enter shows the product on the price display; Esc closes the window.
#include <QWidget>

class QLineEdit;

namespace faunora {

class ConsultaPreco : public QWidget {
    Q_OBJECT
public:
    explicit ConsultaPreco(QWidget* parent = nullptr);

private:

    QLineEdit* m_text1 = nullptr;
};

} // namespace faunora
