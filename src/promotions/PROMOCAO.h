#pragma once
#include "core/routines/SaveKey.h"
#include "promotions/PromotionRegister.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace faunora {

// "Cadastro Promoção" (mode "P"): the list of promotions, one promotion's record fields, and the
// register's actions. Its state shows in the caption: "NOVA PROMOÇÃO" (New), "EDITA PROMOÇÃO"
// (Edit), anything else Browse.
class PROMOCAO : public QWidget {
    Q_OBJECT
public:
    explicit PROMOCAO(QWidget* parent = nullptr);

    void Atualiza();                          // the list by its filters; back to Browse
    void Novo();                              // CMD_NOVO
    void AplicaTipo();                        // Combo1 changed
    void EscolheProduto();                    // Command1: the product search
    void Salvar();                            // CMD_SALVAR
    void CarregaLinha(int row, int column);   // Flex1 double-click
    void Excluir();                           // CMD_EXCLUIR
    void RegistraCartaz();                    // CMD_CARTAZ
    void ImportaPlanilha();                   // CMD_IMPORTAR
    void BaixaModelo();                       // CMD_DOWNLOAD

private:
    enum class State { Browse, New, Edit };
    State state() const;
    void buildRecordFields();
    void buildStoreBoxes();
    void buildActions();
    QLineEdit* field(const char* caption, const char* name, int top, int left, int width, int limit,
                     int labelWidth = 2400);
    void setType(const QString& tipo);
    void fillPromotionalPrice();
    void lockRecord(bool locked);
    void afterSave();
    void paintRow(int row);
    void showStored(const StoredPromotion& p);
    void clearRecord();
    PromotionFields fields() const;
    bool refuse(const RegisterOutcome& outcome);

    QLineEdit *m_codigo, *m_descricao, *m_inicio, *m_final, *m_preco, *m_fator, *m_id, *m_row;
    std::array<QLineEdit*, 3> m_args{};
    std::array<QLabel*, 3> m_argCaptions{};
    QLabel* m_template;
    QComboBox* m_tipo;
    QCheckBox *m_exibe, *m_ativa, *m_data;
    std::array<QCheckBox*, kRegisterStores> m_lojas{};
    QPushButton* m_pesquisa;
    QTableWidget* m_list;
    QString m_chaveGravacao;           // the key of the new promotions being typed, made by NOVO
    PendingSaveKey m_chaveImportacao; // the key of the sheet imported last, until it is in
};

} // namespace faunora
