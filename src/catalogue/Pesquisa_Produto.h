#pragma once
#include <QDialog>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace faunora {

// "Pesquisa_Produto": the one dialog through which screens choose a product (Parametro slots 0 to 6
// on a pick) or gather a list of codes (slot 0, joined by commas, on Esc in list mode).
class Pesquisa_Produto : public QDialog {
    Q_OBJECT
public:
    explicit Pesquisa_Produto(QWidget* parent = nullptr);

    void pesquisa();           // Enter in the text box
    void SelecionaProduto();   // Enter or double-click in the grid
    void sair();               // Esc

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override; // Alt+F4 leaves as Esc does

private:
    void abreVista(const QString& tela);
    int linhaAtual() const;

    QPlainTextEdit* m_texto;
    QTableWidget* m_grade;
    QCheckBox* m_modoLista;
    QCheckBox* m_inativos;
    QListWidget* m_lista;
};

} // namespace faunora
