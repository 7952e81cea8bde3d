#pragma once
#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace faunora {

// "Incluisão de Produtos": searches products by the start of their description and adds numbered
// lines (code, quantity, description, price, total) to a list of the screen that uses it, with its
// running total. No screen uses it yet: without a target list the add step does nothing.
class Produtos : public QDialog {
    Q_OBJECT
public:
    explicit Produtos(QWidget* parent = nullptr);

    // The list it fills: a grid of nine columns (MSFlexGrid1) and its total box (Text_Total).
    void setTarget(QTableWidget* list, QLineEdit* total);
    int itemNumber() const { return m_item; }

protected:
    bool event(QEvent* e) override;

private:
    void search();
    void addLine();

    QLineEdit* m_nome;
    QLineEdit* m_qtd;
    QTableWidget* m_grid;
    QTableWidget* m_target = nullptr;
    QLineEdit* m_total = nullptr;
    short m_item = 1;
};

} // namespace faunora
