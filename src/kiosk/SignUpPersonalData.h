#pragma once
// Step 1 of the loyalty sign-up, the frame `Frame1`: name, birth date, sex, address, phones and
// e-mail, typed on the on-screen keyboard. Each field selects its whole text when it takes the focus
// and the hint "[ENTER] para confirmar" follows it; Enter moves through the fields in a fixed order;
// the postal code fills the address from the postal-code service (BuscaCEP) and leaving the city
// looks its IBGE code up. Masked fields are read as they show, "_" in every position not typed.
#include <QFrame>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace faunora {

struct RespostaCep;

class SignUpPersonalData : public QFrame {
    Q_OBJECT
public:
    // The fields in their order on the screen (the options come between the birth date and the CEP).
    enum Campo { Nome, Nasc, Cep, Endereco, Numero, Complemento, Bairro, Cidade, Uf, Celular, Telefone, Email };
    static constexpr int kCampos = Email + 1;

    explicit SignUpPersonalData(QWidget* parent);

    QLineEdit* campo(Campo c) const { return m_campos[c]; }
    // The field's text as it shows, masks included ("(__)_________" when untouched).
    QString texto(Campo c) const;
    QRadioButton* masculino() const { return m_masculino; }
    QRadioButton* feminino() const { return m_feminino; }
    QLineEdit* cpf() const { return m_cpf; }  // hidden: the CPF handed over by the CPF entry
    QLabel* lblCep() const { return m_lblCep; }  // hidden: the code the last found address gave
    QLabel* lblIbge() const { return m_lblIbge; } // hidden: the city's IBGE code

    // Asks the postal-code service for `cep` (eight characters) and fills, in order, `lbl_cep`, street,
    // district, city, state and IBGE code, up to the first element the answer lacks (what was filled
    // stays). True only when the address was found and filled whole. Never shows a message.
    bool BuscaCEP(const QString& cep);
    // The city look-up: an empty city does nothing (true); a city `cidades_ibge` holds sets `LBL_IBGE`
    // (true); any other is refused with a message, the field emptied and given the focus (false).
    bool buscaCidade();

    // Marks a refused control with the highlight colour, which stays until the screen closes.
    static void destaca(QWidget* control);

signals:
    // Enter in the e-mail field: the customer asks to leave step 1.
    void enterNoEmail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildField(int spec);
    void buildOptions();
    void buildHidden();
    int campoDe(const QObject* control) const;
    bool enter(int campo);
    void entrou(QWidget* control);
    void saiu(int campo);
    void enterNoCep();
    void saiuDoCep();
    void procuraCep(const QString& texto);
    RespostaCep perguntaAoServico(const QString& cep);
    void moveDica(Campo campo);

    std::array<QLineEdit*, kCampos> m_campos{};
    QRadioButton* m_masculino = nullptr;
    QRadioButton* m_feminino = nullptr;
    QLineEdit* m_cpf = nullptr;
    QLabel* m_lblCep = nullptr;
    QLabel* m_lblIbge = nullptr;
    QLabel* m_dica = nullptr;
    // The code Enter has just looked up: leaving the field by Enter's own move does not ask again.
    QString m_cepDoEnter;
};

} // namespace faunora
