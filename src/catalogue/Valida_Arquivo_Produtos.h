#pragma once
#include <QDialog>
#include <QHash>

class QLineEdit;

namespace faunora {

// "Alteracao Fator Conversao / Unidades de Medidas": one product's sale and supplier units, conversion
// factor, supplier CNPJ and code, weight and description; Enter in the code box (or a product chosen
// with "...") loads, "SALVAR ALTERACAO" writes and closes. Boxes loaded for another code than the one
// in the code box are never saved onto it.
class Valida_Arquivo_Produtos : public QDialog {
    Q_OBJECT
public:
    explicit Valida_Arquivo_Produtos(QWidget* parent = nullptr);
    void carrega();
    void salvar();
    void pesquisa();

private:
    QLineEdit* caixa(const char* name, const QString& label, int top, int width, int maxLength = 0);
    QString texto(const char* name) const;
    QHash<QString, QLineEdit*> m_boxes;
    QString m_carregado; // the key whose product the boxes hold; empty when none was loaded
};

} // namespace faunora
