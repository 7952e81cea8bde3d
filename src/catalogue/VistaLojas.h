#pragma once
// What the quick stock and turnover views share: the product's description over a grid with one row
// per store of the service list, the stock column, and sums of the number cells.
#include <QDialog>
#include <QVariant>

class QLabel;
class QTableWidget;

namespace faunora {

class VistaLojas : public QDialog {
    Q_OBJECT
public:
    QTableWidget* grade() const { return m_grade; }

protected:
    // `larguras`: the columns' widths in twips; column 0 holds the store names.
    VistaLojas(QWidget* parent, const QString& nome, const QString& titulo, const QList<int>& larguras);
    // The view's figures, read once when it is first shown (the slots are set by then).
    virtual void carrega() = 0;
    void showEvent(QShowEvent* e) override;

    // Reads slot 0 and 1, fills column 0 with the stores (rows 1..n) and the stock column.
    void carregaLojas();
    void poeCelula(int linha, int coluna, const QString& texto);
    QString celula(int linha, int coluna) const;
    // Every store row whose name is `loja` (rows 1..n).
    QList<int> linhasDaLoja(const QString& loja) const;
    // The sum of column `coluna` over rows 1..n, written into row n+1.
    void somaColuna(int coluna);
    int numLojas() const { return m_lojas; }
    QVariant codigo() const { return m_codigo; }

private:
    QLabel* m_produto;
    QTableWidget* m_grade;
    QVariant m_codigo;
    int m_lojas = 0;
    bool m_carregado = false;
};

} // namespace faunora
