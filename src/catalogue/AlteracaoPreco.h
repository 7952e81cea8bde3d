#pragma once
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QTableWidget;

namespace faunora {

// "Alterações de Preço": the sale prices starting in the period of the two calendars (today to today
// + 2 at first). In the shelf-label run (second character "7") it also exports the list and the
// store's promotions in force; otherwise a notice says where to do it. Esc closes it.
class AlteracaoPreco : public QDialog {
    Q_OBJECT
public:
    explicit AlteracaoPreco(QWidget* parent = nullptr);
    void CarregaAlteracoes();
    void exportaAlteracoes();
    void exportaPromocoes();
    QTableWidget* grade() const { return m_grade; }

private:
    QCalendarWidget *m_inicio, *m_fim;
    QTableWidget* m_grade;
};

} // namespace faunora
