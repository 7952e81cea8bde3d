#pragma once
#include "core/routines/SaveKey.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace faunora {

// "Solicitação de Desconto": a store asks for a special discount on one product and gets a coupon
// code at once; the requesting employee identifies with the password prompt when sending.
class DescontosEspeciais : public QDialog {
    Q_OBJECT
public:
    explicit DescontosEspeciais(QWidget* parent = nullptr);
    void saiDoTipo();
    void procuraProduto(bool tambemCodigo);
    void solicitar();

private:
    QLineEdit* caixa(const char* name, const QString& label, int top, int width, int maxLength);
    QComboBox *m_tipo, *m_desconto;
    QPlainTextEdit* m_justificativa;
    QLineEdit *m_codBar, *m_lote, *m_vencimento, *m_cpf;
    QLabel *m_loja, *m_funcionario, *m_descr;
    // The request's key until its code is shown: asked again after a lost answer, the same code.
    PendingSaveKey m_chave;
};

// "Desconto Especial": the coupon code of Parametro(0) (a double-click copies it); "FECHAR TELA"
// needs the number of the till receipt that registered the discount.
class DescontosEspeciaisCodigo : public QDialog {
    Q_OBJECT
public:
    explicit DescontosEspeciaisCodigo(QWidget* parent = nullptr);
    void fechar();
    void reject() override {} // left only through "FECHAR TELA", once the receipt is recorded

private:
    QLabel* m_cupom;
    QLineEdit* m_cupomFiscal;
};

} // namespace faunora
