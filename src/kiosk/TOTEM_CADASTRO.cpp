#include "kiosk/TOTEM_CADASTRO.h"

#include "core/ProcessContext.h"
#include "core/messaging/CampaignCoupons.h"
#include "core/screens/RefusedInput.h"
#include "kiosk/KioskFlow.h"
#include "kiosk/KioskKit.h"
#include "kiosk/KioskMessages.h"
#include "kiosk/KioskServerWait.h"
#include "kiosk/SignUpKeyboard.h"
#include "kiosk/SignUpPersonalData.h"
#include "kiosk/SignUpPets.h"
#include "kiosk/SignUpSave.h"
#include "kiosk/SignUpValidation.h"
#include "kiosk/TOTEM_EnviaEmail.h"
#include "platform/FormHelpers.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/ScreenRegistry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <utility>

namespace faunora {

namespace {

const QString kFundoDoPasso1 = QStringLiteral("TOTEM\\TELAS\\TELA-11.JPG");
const QString kFundoDoPasso2 = QStringLiteral("TOTEM\\TELAS\\TELA-12.JPG");
constexpr QRect kLugarDosPassos(15, 150, 991, 345);
constexpr int kEsperaDoSalvamentoMs = 100;

} // namespace

TOTEM_CADASTRO::TOTEM_CADASTRO(QWidget* parent) : QDialog(parent)
{
    m_codigoOng = QStringLiteral("UPA");
    makeKioskScreen(this, QStringLiteral("TOTEM_CADASTRO"), QStringLiteral(" "), QString());
    setKioskBackground(this, programPicture(kFundoDoPasso1, size()));
    buildPasso1();
    buildPasso2();
    addTouchZone(this, QStringLiteral("Image9"), QRect(726, 12, 289, 120), [this] { volta(); });
    m_teclado = new SignUpKeyboard(this);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kEsperaDoSalvamentoMs);
    // The customer is alone at the kiosk: an outage of the central server is waited out on the screen.
    m_esperaDoServidor = new KioskServerWait(this, m_timer1, QStringLiteral("Cadastro fidelidade"),
                                             QStringLiteral("Aguarde um instante: estamos concluindo o seu cadastro…"));
    onTick(m_timer1, this, QStringLiteral("Cadastro fidelidade"),
           [this] { m_esperaDoServidor->attempt([this] { SalvaCadastro(); }); });
    // A physical keyboard's Esc does not drop a sign-up half typed.
    installKeyPreview(this, [](QKeyEvent* key) { return key->key() == Qt::Key_Escape; });

    m_frame1->cpf()->setText(Parametro[14].toString());
    m_frame1->campo(SignUpPersonalData::Nome)->setFocus();
}

void TOTEM_CADASTRO::buildPasso1()
{
    m_frame1 = new SignUpPersonalData(this);
    m_frame1->setGeometry(kLugarDosPassos);
    addPictureButton(m_frame1, QStringLiteral("Image1"), QRect(756, 258, 224, 76), QStringLiteral(":/kiosk/AVANCAR.png"),
                     [this] { avancaDoPasso1(); });
    connect(m_frame1, &SignUpPersonalData::enterNoEmail, this, &TOTEM_CADASTRO::avancaDoPasso1);
}

void TOTEM_CADASTRO::buildPasso2()
{
    m_frame2 = new SignUpPets(this);
    connect(m_frame2, &SignUpPets::fimDoPasso, this, &TOTEM_CADASTRO::fimDoPassoDosPets);
}

bool TOTEM_CADASTRO::VALIDA_DADOS() { return faunora::VALIDA_DADOS(*m_frame1); }

// Leaves step 1 for the pets when the check passes; the survey finds the mobile number afterwards.
void TOTEM_CADASTRO::avancaDoPasso1()
{
    if (!VALIDA_DADOS())
        return;
    m_focoDoPasso1 = focusWidget();
    m_frame2->setEnabled(true);
    m_frame2->show();
    m_frame1->hide();
    // The keyboard types into step 2's fields only, once one is touched.
    if (QWidget* focused = focusWidget(); focused && m_frame1->isAncestorOf(focused))
        focused->clearFocus();
    setKioskBackground(this, programPicture(kFundoDoPasso2, size()));
    Parametro[15] = m_frame1->texto(SignUpPersonalData::Celular);
}

// Step 1: the screen closes and nothing typed survives. Step 2: back to step 1 as it was left (the
// step-2 background stays), the pet being entered dropped and the pets added kept.
void TOTEM_CADASTRO::volta()
{
    if (!m_frame1->isHidden()) {
        reject();
        return;
    }
    if (m_frame2->isHidden())
        return; // the sign-up is being saved
    m_frame2->abandonaPet();
    m_frame2->hide();
    m_frame1->show();
    if (m_focoDoPasso1)
        m_focoDoPasso1->setFocus();
}

void TOTEM_CADASTRO::fimDoPassoDosPets()
{
    m_frame2->abandonaPet();
    m_frame2->hide();
    m_teclado->picture()->hide();
    m_codigoOng = QStringLiteral("UPA");
    m_momento = Agora();
    m_timer1->start();
}

// Runs once per sign-up (the timer is stopped first): the customer and the pets, the welcome text
// message and mail; then this screen and the CPF entry close, and the interest survey opens over the
// screen the sign-up began on.
void TOTEM_CADASTRO::SalvaCadastro()
{
    m_timer1->stop();
    if (!m_gravado && !gravaOCadastro())
        return;
    saudaOCliente();
    enviaOEmail();
    m_frame1->setEnabled(false);
    m_frame2->setEnabled(false);
    Parametro[12] = QStringLiteral("FIDELIDADE");
    QWidget* const pai = parentWidget();
    QWidget* entradaDoCpf = pai && pai->objectName() == QLatin1String("TOTEM_CADASTRO_PRE")
                                ? pai
                                : findOpenScreen(QStringLiteral("TOTEM_CADASTRO_PRE"));
    if (entradaDoCpf)
        continuaDepoisDeFechar({this, entradaDoCpf}, QStringLiteral("TOTEM_CELULAR_AREA"), entradaDoCpf->parentWidget());
    else
        continuaDepoisDeFechar({this}, QStringLiteral("TOTEM_CELULAR_AREA"), pai);
}

// A value the customer's row cannot hold, or a mobile number or e-mail another CPF took meanwhile, is
// told, and the customer is back on step 1 with everything kept.
bool TOTEM_CADASTRO::gravaOCadastro()
{
    ResultadoDoCadastro resultado = ResultadoDoCadastro::Gravado;
    try {
        resultado = gravaCadastro(ficha(), m_frame2->pets());
    } catch (const RefusedInput& recusa) {
        avisaRecusaDoCadastro(recusa.text());
        voltaAoPasso1();
        return false;
    }
    switch (resultado) {
    case ResultadoDoCadastro::Gravado:
        m_gravado = true;
        return true;
    case ResultadoDoCadastro::CpfAcabouDeSerCadastrado:
        cpfAcabouDeSerCadastrado();
        return false;
    case ResultadoDoCadastro::CelularDeOutroCpf:
    case ResultadoDoCadastro::EmailDeOutroCpf:
        voltaAoPasso1();
        recusaContatoDeOutroCpf(*m_frame1, resultado == ResultadoDoCadastro::CelularDeOutroCpf ? SignUpPersonalData::Celular
                                                                                              : SignUpPersonalData::Email);
        return false;
    }
    return false;
}

// No pets, no greeting, no survey: the screen closes and the CPF entry shows the CPF as registered.
void TOTEM_CADASTRO::cpfAcabouDeSerCadastrado()
{
    avisaRecusaDoCadastro(QStringLiteral("Este CPF acabou de ser cadastrado em outro totem. Este cadastro não foi gravado."));
    done(kCpfAcabouDeSerCadastrado);
}

void TOTEM_CADASTRO::voltaAoPasso1()
{
    m_teclado->picture()->show();
    m_frame1->show();
    (m_focoDoPasso1 ? m_focoDoPasso1.data() : m_frame1->campo(SignUpPersonalData::Nome))->setFocus();
}

void TOTEM_CADASTRO::saudaOCliente()
{
    if (m_saudado)
        return;
    const TelefoneDoCadastro celular = telefoneDoCadastro(m_frame1->texto(SignUpPersonalData::Celular));
    const QString numero = celular.ddd + celular.numero;
    const CouponSendResult envio = EnviaCupomCampanha(QStringLiteral("FIDELIDADE"), numero,
                                                      digitosDoCpf(m_frame1->cpf()->displayText()), QString(),
                                                      CouponReturn::ByCaller);
    m_saudado = true;
    m_cupom = envio.cupom;
    m_cupomSemMensagem = envio.heldForCaller;
    registraMensagem(QStringLiteral("Mensagem de boas-vindas para ") + numero, envio);
}

// The mail window logs a mail that does not go out; the sign-up goes on either way. A code goes back
// to stock only when neither the text message nor the mail may have delivered it: a mail the server
// had whole when its answer was lost may have, and the code stays the customer's. The code stays held
// until its return is written: a save the server interrupted there returns it at the next tick,
// without a second mail.
void TOTEM_CADASTRO::enviaOEmail()
{
    if (!m_emailTentado) {
        m_emailTentado = true;
        Parametro[0] = m_frame1->texto(SignUpPersonalData::Email);
        Parametro[4] = m_cupom;
        TOTEM_EnviaEmail janela(this);
        const SendResult email = showMailWindow(janela);
        if (email.ok || email.uncertain)
            m_cupomSemMensagem.reset(); // the mail carried it, or may have: it is the customer's
    }
    if (!m_cupomSemMensagem)
        return;
    returnCoupon(*m_cupomSemMensagem, digitosDoCpf(m_frame1->cpf()->displayText()));
    const QString devolvido = std::exchange(m_cupomSemMensagem, std::nullopt)->cupom;
    writeRunLog(QStringLiteral("Cupom %1 devolvido ao estoque: nem a mensagem nem o e-mail de boas-vindas o entregaram.")
                    .arg(devolvido));
}

FichaDoCadastro TOTEM_CADASTRO::ficha() const
{
    using D = SignUpPersonalData;
    FichaDoCadastro f;
    f.nome = m_frame1->texto(D::Nome);
    f.cpf = m_frame1->cpf()->displayText();
    f.nascimento = m_frame1->texto(D::Nasc);
    f.masculino = m_frame1->masculino()->isChecked();
    f.endereco = m_frame1->texto(D::Endereco);
    f.numero = m_frame1->texto(D::Numero);
    f.complemento = m_frame1->texto(D::Complemento);
    f.bairro = m_frame1->texto(D::Bairro);
    f.cidade = m_frame1->texto(D::Cidade);
    f.ibge = m_frame1->lblIbge()->text();
    f.cep = m_frame1->texto(D::Cep);
    f.uf = m_frame1->texto(D::Uf);
    f.celular = m_frame1->texto(D::Celular);
    f.telefone = m_frame1->texto(D::Telefone);
    f.email = m_frame1->texto(D::Email);
    f.codigoOng = m_codigoOng;
    f.usuario = Acesso[3].toString();
    f.momento = m_momento;
    return f;
}

bool TOTEM_CADASTRO::SALVA_DADOS(const QString& codigo, const QString& instrucao) const
{
    return faunora::SALVA_DADOS(codigo, instrucao, m_frame2->pets());
}

} // namespace faunora
