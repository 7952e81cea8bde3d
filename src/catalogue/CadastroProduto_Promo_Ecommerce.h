#pragma once
#include <QDialog>
#include <QHash>

class QLineEdit;

namespace faunora {

// "Promoção Ecommerce": the online-shop and app offer prices of the product of Parametro(0), each
// with its period; "Salvar" writes both offers, "Desfazer Alterações" closes without writing.
class CadastroProduto_Promo_Ecommerce : public QDialog {
    Q_OBJECT
public:
    explicit CadastroProduto_Promo_Ecommerce(QWidget* parent = nullptr);
    void salvar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* caixa(const char* name, const QString& label, int left, int top, int width);
    QString texto(const char* name) const;
    void carrega();

    QHash<QString, QLineEdit*> m_boxes;
    bool m_carregado = false;
};

} // namespace faunora
