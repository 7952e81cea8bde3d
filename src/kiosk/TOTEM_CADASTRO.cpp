#include "kiosk/TOTEM_CADASTRO.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "kiosk/KioskKit.h"
#include "kiosk/SignUpKeyboard.h"
#include "kiosk/SignUpPersonalData.h"
#include "kiosk/SignUpValidation.h"
#include "platform/FormHelpers.h"
#include "platform/Outage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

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
    setKioskBackground(this, programPicture(kFundoDoPasso1));
    buildPasso1();
    buildPasso2();
    addTouchZone(this, QStringLiteral("Image9"), QRect(726, 12, 289, 120), [this] { volta(); });
    m_teclado = new SignUpKeyboard(this);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kEsperaDoSalvamentoMs);
    onTick(m_timer1, this, QStringLiteral("Cadastro fidelidade"), [this] { SalvaCadastro(); });
    // A physical keyboard's Esc does not drop a sign-up half typed.
    installKeyPreview(this, [](QKeyEvent* key) { return key->key() == Qt::Key_Escape; });

    m_frame1->cpf()->setText(Parametro[14].toString());
    m_frame1->campo(SignUpPersonalData::Nome)->setFocus();
}

void TOTEM_CADASTRO::buildPasso1()
{
    m_frame1 = new SignUpPersonalData(this);
    m_frame1->setGeometry(kLugarDosPassos);
    TouchZone* avanca = addTouchZone(m_frame1, QStringLiteral("Image1"), QRect(756, 258, 224, 76), [this] { avancaDoPasso1(); });
    QLabel* face = makeLabel(avanca, QString());
    face->setPixmap(QPixmap(QStringLiteral(":/kiosk/AVANCAR.png")));
    face->setGeometry(avanca->rect());
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_frame1, &SignUpPersonalData::enterNoEmail, this, &TOTEM_CADASTRO::avancaDoPasso1);
}

void TOTEM_CADASTRO::buildPasso2()
{
    m_frame2 = new QFrame(this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setGeometry(kLugarDosPassos);
    m_frame2->setAutoFillBackground(true);
    QPalette laranja = m_frame2->palette();
    laranja.setColor(QPalette::Window, QColor(244, 127, 47));
    m_frame2->setPalette(laranja);
    m_frame2->hide();
    m_frame2->setEnabled(false);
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
    setKioskBackground(this, programPicture(kFundoDoPasso2));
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
    m_petAtual = {};
    m_frame2->hide();
    m_frame1->show();
    if (m_focoDoPasso1)
        m_focoDoPasso1->setFocus();
}

void TOTEM_CADASTRO::fimDoPassoDosPets()
{
    m_petAtual = {};
    m_frame2->hide();
    m_teclado->picture()->hide();
    m_codigoOng = QStringLiteral("UPA");
    m_timer1->start();
}

// The save runs once per sign-up: the timer is stopped before anything else.
void TOTEM_CADASTRO::SalvaCadastro() { m_timer1->stop(); }

} // namespace faunora
