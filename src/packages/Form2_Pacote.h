#pragma once
// The grooming package form: the customer's and pet's data typed once and locked, then the visits
// one by one (day, hour, service, groomer column, value), each written into the grooming book at
// once; Esc (or closing the window) closes the package with its bill, message and contract picture,
// for the visits the book still holds. A run ended by a signal before the bill takes the visits back;
// while the run lives, the visits carry its mark and no clean-up takes them.
#include "packages/PackageVisits.h"
#include "packages/ServicePayment.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace faunora {

class Form2_Pacote : public QDialog {
    Q_OBJECT
public:
    explicit Form2_Pacote(QWidget* parent = nullptr);

    // Writes the visit the fields describe, moving on to the next free slot of the column when the
    // user agrees; false when nothing was written.
    bool REGISTRA_PET();
    const QString& chave() const { return m_chave; }

    // Esc and closing the window both close the package.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct PassoDoPet {
        QWidget* campo;
        std::function<bool()> confere;
        QWidget* proximo; // nullptr: the step decides itself
    };
    struct VisitaRegistrada {
        VisitaDoPacote visita;
        QString hora, tosador;
        Cents valor = 0;
    };
    enum class Escolha { Data, Hora, Servico, Coluna, Nenhuma };

    void buildControls();
    void buildPetFields();
    void buildVisitFields();
    void buildChoosers();
    void buildHourButtons(QGroupBox* frame);
    void buildServiceButtons(QGroupBox* frame);
    void buildColumnButtons(QGroupBox* frame);
    void buildTotals();
    void buildContractTexts();
    void definePassos();
    void load();

    bool aoTeclar(QKeyEvent* key);
    void enterNoPet(const PassoDoPet& passo);
    void enterNaBusca();
    bool confereDdd(QLineEdit* ddd);
    bool confereRaca();
    bool confereCelular();
    bool confereInicioDoCelular();
    void saiuDoCampoDoPet(QObject* campo);
    bool confereSimNao(QLineEdit* caixa, const QString& titulo);
    bool confereFrete();
    void smsDigitado();
    void TravaDadosPet();
    ClienteDoPacote dadosDoPet() const;

    void mostraEscolha(Escolha escolha);
    void campoDaVisitaComFoco(QObject* campo);
    void escolheDia(const QDate& dia);
    void escolheHora(int slot);
    void escolheServico(int n);
    void escolheColuna(int coluna);
    void mostraSlot(int slot);
    bool visitaDosCampos(VisitaDoPacote* visita);
    bool slotLivre(VisitaDoPacote* visita);
    void registraComEnter();
    void acrescentaNaGrade(const VisitaRegistrada& registrada);
    void mostraTotais();
    void limpaVisita();

    void fechaPacote();
    bool visitasAindaNaAgenda();
    std::function<void()> mostraContrato();
    void fatura(const QDateTime& fechamento);
    void avisaCliente();
    // Keeps the contract picture under its own name: the path, or empty when it could not be kept
    // (told); none when another closing has the name (told: nothing is to be billed).
    std::optional<QString> guardaContrato(const QDateTime& fechamento);
    void cancelaPacote();

    QString m_chave;
    QString m_aberto; // this run's mark on the visits while the package is on the form
    QList<VisitaRegistrada> m_visitas;
    int m_slotEscolhido = 0;
    bool m_fechado = false;
    bool m_faturado = false; // the package's bill is written
    bool m_conferindoSaida = false; // the check's own message takes the focus too
    QList<PassoDoPet> m_passos;

    QLineEdit *m_nome = nullptr, *m_dddFone = nullptr, *m_fone = nullptr, *m_dddCelular = nullptr,
              *m_celular = nullptr, *m_cliente = nullptr, *m_obs = nullptr, *m_sms = nullptr, *m_busca = nullptr,
              *m_endereco = nullptr, *m_frete = nullptr;
    QComboBox* m_raca = nullptr;
    QLineEdit *m_data = nullptr, *m_hora = nullptr, *m_indice = nullptr, *m_servico = nullptr, *m_tosador = nullptr,
              *m_valor = nullptr;
    QLineEdit *m_totalServicos = nullptr, *m_totalFrete = nullptr, *m_desconto = nullptr, *m_total = nullptr;
    QGroupBox *m_dados = nullptr, *m_quadroData = nullptr, *m_quadroHora = nullptr, *m_quadroServico = nullptr,
              *m_quadroColuna = nullptr;
    QCalendarWidget* m_calendario = nullptr;
    QList<QPushButton*> m_horas, m_servicos, m_colunas;
    QTableWidget* m_grade = nullptr;
    QLabel* m_figura = nullptr;
    QWidget* m_fundo = nullptr;
};

} // namespace faunora
