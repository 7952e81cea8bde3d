#pragma once
#include "core/routines/SaveKey.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace faunora {

// "Substituições": the pairs of substitute products, newest first; "Inserir" records a pair after a
// confirmation, a double-click on a pair deletes it and offers to reactivate the product that left.
class Valida_Arquivo_Sub : public QDialog {
    Q_OBJECT
public:
    explicit Valida_Arquivo_Sub(QWidget* parent = nullptr);
    void CarregaSubstitutos();
    void inserir();
    void excluir(int linha);
    QTableWidget* grade() const { return m_grade; }

private:
    QLineEdit* m_sai;
    QLineEdit* m_fica;
    QTableWidget* m_grade;
    PendingSaveKey m_chaveGravacao; // of the pair Inserir tried last, until it is in
};

} // namespace faunora
