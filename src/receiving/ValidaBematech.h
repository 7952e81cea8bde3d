#pragma once
// "ValidaBematech", the till price check (mode "B", unattended): on a store's till computer it
// compares the till's product table with the catalogue's prices and tax codes
// (receiving/DivergenciasPDV.h), mails the differences to the fixed recipients when there are any and
// ends the run. Character 1 of the command line is the store, character 3 the till (case as typed);
// till "P" also waits for a person to read "Finalizado" before the run ends. Esc and the close box
// leave the window open: the run has no cancel.
#include "receiving/DivergenciasPDV.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QTimer;

namespace faunora {

class ValidaBematech : public QWidget {
    Q_OBJECT
public:
    explicit ValidaBematech(QWidget* parent = nullptr);

    // On every activation: the till's table and the store label (read once), then Timer1 armed
    // unless the check has run.
    void ativa();
    // The check itself: fills the grid and the result text and mails the report when it found
    // differences.
    void ConferePrecosPDV();
    // The tick of Timer1: the check, once per run, then the end of the run.
    void Timer1_Timer();

private:
    void preparaRotuloDaLoja();
    void mostraProduto(int indice);
    void enviaRelatorio();

    QLabel* lbl_LOJA;
    QLabel* Label1;
    QLabel* lbl_produto;
    QTableWidget* Flex1;
    QPlainTextEdit* Text1;
    QTimer* Timer1;
    bool m_preparada = false;
    bool m_conferida = false;
    QList<ProdutoDoPdv> m_produtos;
};

} // namespace faunora
