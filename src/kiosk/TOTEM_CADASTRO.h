#pragma once
// The kiosk's loyalty sign-up, opened by the CPF entry with the CPF in Parametro(14). The steps follow
// from the frames shown: `Frame1` the personal data, `Frame2` the pets; neither while the sign-up is
// saved. The background picture comes from the program folder ("\TOTEM\TELAS\TELA-11.JPG", step 2
// "TELA-12.JPG"); the on-screen keyboard types into whichever field has the focus; the back picture
// `Image9` closes the screen from step 1 and returns to step 1 from step 2.
#include "core/routines/CouponClaim.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>


class QTimer;

namespace faunora {

class KioskServerWait;
class SignUpKeyboard;
class SignUpPersonalData;
class SignUpPets;
struct FichaDoCadastro;

class TOTEM_CADASTRO : public QDialog {
    Q_OBJECT
public:
    explicit TOTEM_CADASTRO(QWidget* parent = nullptr);

    // The screen's result when another kiosk created the customer of this CPF during this sign-up: the
    // customer was told and nothing of this sign-up was written.
    static constexpr int kCpfAcabouDeSerCadastrado = 2;

    SignUpPersonalData* passo1() const { return m_frame1; }
    SignUpPets* passo2() const { return m_frame2; }
    // The charity code saved with the customer: "UPA" from the start.
    const QString& CodigoONG() const { return m_codigoOng; }

    // Step 1's check (fifteen rules, first failure told and focused).
    bool VALIDA_DADOS();
    // The end of the pets step: the step and the keyboard are put away and the save starts 100 ms later.
    void fimDoPassoDosPets();
    // The sign-up and its pets written as statement text into "FIDELIDADE\<code>.TXT" (kept for the
    // ERP's own import; the save does not use it).
    bool SALVA_DADOS(const QString& codigo, const QString& instrucao) const;

private:
    void buildPasso1();
    void buildPasso2();
    void avancaDoPasso1(); // Image1
    void volta();          // Image9
    void SalvaCadastro();  // Timer1
    bool gravaOCadastro();
    void cpfAcabouDeSerCadastrado();
    void saudaOCliente();
    void enviaOEmail();
    void voltaAoPasso1();
    FichaDoCadastro ficha() const;

    SignUpPersonalData* m_frame1 = nullptr;
    SignUpPets* m_frame2 = nullptr;
    SignUpKeyboard* m_teclado = nullptr;
    QTimer* m_timer1 = nullptr;
    KioskServerWait* m_esperaDoServidor = nullptr;
    QString m_codigoOng;
    QPointer<QWidget> m_focoDoPasso1; // the field the customer left step 1 from
    // How far the save got: a save the central server interrupted goes on from there at the next tick,
    // so the customer is written once and greeted once.
    QDateTime m_momento; // when this save began
    bool m_gravado = false;
    bool m_saudado = false;
    bool m_emailTentado = false;
    QString m_cupom;
    // The code the text message surely did not deliver: the mail carries it, and it goes back to
    // stock only when the mail surely did not deliver it either; it stays here until its return is
    // written.
    std::optional<ClaimedCoupon> m_cupomSemMensagem;
};

} // namespace faunora
