#pragma once
#include <QDialog>

class QLabel;

namespace faunora {

// "Preços Especiais": the special price of the product of Parametro(0) in the campaign whose prefix
// is asked when the screen opens; worked out again on every activation with the same prefix.
class PrecosEspeciais : public QDialog {
    Q_OBJECT
public:
    explicit PrecosEspeciais(QWidget* parent = nullptr);
    void calcula();

private:
    void fecha(const QString& mensagem, int icone, const QString& titulo);
    QString m_prefixo;
    bool m_fechando = false;
    QLabel *m_descr, *m_preco, *m_especial;
};

} // namespace faunora
