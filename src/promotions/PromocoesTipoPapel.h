#pragma once
#include <QDialog>

namespace faunora {

// "Qual o tipo de Impressão ? ": the paper of a poster. Answers in Parametro slot 0: 0 the complete
// print (the A4 poster), 1 the sheet with a pre-printed frame; the caller sets 0 before asking, so a
// dialog closed another way counts as the complete print.
class PromocoesTipoPapel : public QDialog {
    Q_OBJECT
public:
    explicit PromocoesTipoPapel(QWidget* parent = nullptr);
};

} // namespace faunora
