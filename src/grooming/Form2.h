#pragma once
// "DADOS DO PET": the pet and customer of a new booking (the open appointment, linhaAgendamento),
// the breed's prices for the booked weekday, the phone search over earlier visits and open package
// visits, and the service buttons that save the booking (GravaAgendamento).
#include "grooming/PetBooking.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace faunora {

class RecordSet;
class RecordSetModel;

class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // Ends the form by statusEscolhido: -1 drops the booking, -2 drops it for the chosen package
    // visit, anything else checks and saves it (textoAgenda holds the service code).
    void GravaAgendamento();
    // The breed's prices for the booked day, as the focus leaving the breed box loads them.
    void carregaPrecos();

    const PrecosDoServico& precoServico() const { return m_precos; }
    // The window's close box (and Esc): drops the booking as "&CANCELAR" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Servico {
        const char* nome;
        const char* legenda;
        const char* codigoColuna; // the two letters the column title must hold; null: always enabled
        const char* curto;
        int preco;                // price slot; -1 the fixed 10 of the nail cut; -2 none
        const char* codigo;       // service code; null: none
    };
    static const Servico kServicos[];

    void buildBoxes();
    void buildServices();
    void buildGrids();
    void carregaRacas();
    // carregaPrecos as the screen calls it: not once the form is closing, and a failed look-up keeps 0.
    void recarregaPrecos();
    bool teclas(class QKeyEvent* key);
    void mostraServico(const Servico& s);
    void mostraPreco(const QString& curto, const QString& preco);
    void corDoFoco(QAbstractButton* botao, bool entrou);
    void servico(const Servico& s);
    void lamina(int altura);
    void cancela();
    void buscaTelefone();
    void copiaVisita(const QModelIndex& index);
    void escolhePacote(const QModelIndex& index);
    void salva();
    void avisaAgendamento(const QString& numero, const QString& mensagem);
    void fecha();
    DadosDoPet dados() const;
    double valorDoServico() const;
    QDate diaAgendado() const;

    PrecosDoServico m_precos;
    QString m_servicoEscolhido;   // price slot of the pressed service ("UNHA": the fixed 10)
    int m_slotEscolhido = 0;
    bool m_encerrado = false;
    QLineEdit *m_fone = nullptr, *m_celular = nullptr, *m_nome = nullptr, *m_cliente = nullptr;
    QLineEdit *m_dddFone = nullptr, *m_dddCelular = nullptr;
    QComboBox* m_raca = nullptr;
    QPlainTextEdit* m_obs = nullptr;
    QRadioButton *m_sim = nullptr, *m_nao = nullptr;
    QGroupBox* m_laminas = nullptr;
    QLabel *m_servico = nullptr, *m_preco = nullptr;
    QMap<QAbstractButton*, const Servico*> m_botoes;
    QList<QPushButton*> m_botoesLamina;
    QPushButton* m_cancelar = nullptr;
    QTableView *m_visitas = nullptr, *m_pacotes = nullptr;
    QLabel *m_tituloVisitas = nullptr, *m_dicaVisitas = nullptr, *m_tituloPacotes = nullptr;
    RecordSet *m_dadosVisitas = nullptr, *m_dadosPacotes = nullptr;
    RecordSetModel *m_modeloVisitas = nullptr, *m_modeloPacotes = nullptr;
};

} // namespace faunora
