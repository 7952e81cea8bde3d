#pragma once
// The kiosk's store pictures: ten store buttons on the background; a touch shows that store's
// picture in the lower panel, and the back button closes the screen.
#include <QDialog>

class QLabel;

namespace faunora {

class TOTEM_LOJAS : public QDialog {
    Q_OBJECT
public:
    explicit TOTEM_LOJAS(QWidget* parent = nullptr);

private:
    void showStore(int index);

    QLabel* m_loja = nullptr;
};

} // namespace faunora
