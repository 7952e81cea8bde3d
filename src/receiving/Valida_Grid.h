#pragma once
// `Valida_Grid` ("Pré-Visualização"), the preview of a collector count, shown modally by the collector
// check screen with the count already loaded (receiving/CarregaContagem.h): the grid with its colours,
// the counters and the total, the invoice items nobody counted, "Gerar Arquivos Nota Fiscal" (the ERP
// file, then for a transfer the write-off of the destination's requests; a write-off that failed is
// finished by the next press, with no second file), "Associar DUN" (a box code registered, then the
// count loaded again), the manual write-off and the copy of a cell on a double-click, and Esc, which
// asks first while a transfer's write-off or manual write-offs are due (the default keeps the screen).
// No window close box.
#include "receiving/EscolhasColetor.h"
#include "receiving/GradeContagem.h"

#include <QDialog>
#include <exception>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace faunora {

class BaixaTransferencia;

class Valida_Grid : public QDialog {
public:
    Valida_Grid(const EscolhasColetor& escolhas, GradeContagem grade, QWidget* parent = nullptr);
    ~Valida_Grid() override;

    const GradeContagem& grade() const { return m_grade; }

    // Esc: leaves unless a write-off is due and the user keeps the screen.
    void reject() override;

private:
    void montaTela();
    QLayout* montaRodape();
    void mostraGrade();
    void mostraLinha(int linha);
    void gerar();
    void fazBaixa(bool exportou);
    void avisaBaixaNaoFeita(const std::exception_ptr& falha);
    void associarDun();
    void clicouDuasVezes(int linha, int coluna);
    void baixaManual(int linha);

    EscolhasColetor m_escolhas;
    GradeContagem m_grade;
    QTableWidget* m_flex = nullptr;
    QLabel* m_origem = nullptr;
    QLabel* m_destino = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_semCadastro = nullptr;
    QLabel* m_precoTribut = nullptr;
    QLabel* m_semNcm = nullptr;
    QListWidget* m_lista = nullptr;
    QPushButton* m_gerar = nullptr;
    // The transfer file written whose write-off is not yet in: "Gerar" finishes it instead of writing another.
    std::unique_ptr<BaixaTransferencia> m_baixaPendente;
};

} // namespace faunora
