#pragma once
// `ValidaBaixaManual`, the manual write-off of a transferred product that the store had not asked
// for: lists the destination store's pending request lines, and the user picks the one this delivery
// answers (or ticks "NÃO ENCONTREI PRODUTO SEMELHANTE"). Reads `Parametro` slot 1 (the counted
// product's description) and slot 4 (the store's number); answers in slot 2 (the chosen line's
// barcode, "0" for none) and slot 3 (its requested quantity, "0" for none). Closed without an answer
// (Esc), slot 2 stays as the caller left it.
#include <QDialog>

class QCheckBox;
class QTableWidget;

namespace faunora {

class ValidaBaixaManual : public QDialog {
public:
    explicit ValidaBaixaManual(QWidget* parent = nullptr);

private:
    void carregaPendentes();
    void confirmar();

    QTableWidget* m_grade = nullptr;
    QCheckBox* m_nenhum = nullptr;
};

} // namespace faunora
