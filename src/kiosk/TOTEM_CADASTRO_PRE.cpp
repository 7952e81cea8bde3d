#include "kiosk/TOTEM_CADASTRO_PRE.h"

#include "core/ProcessContext.h"
#include "core/routines/Checks.h"
#include "platform/FormHelpers.h"
#include "kiosk/KioskKit.h"
#include "kiosk/KioskKeypad.h"
#include "kiosk/SignUpSave.h"
#include "kiosk/TOTEM_CADASTRO.h"
#include "platform/FontFaces.h"
#include "platform/ScreenRegistry.h"

#include <QLabel>

namespace faunora {

const QString TOTEM_CADASTRO_PRE::kMascara = QStringLiteral("___.___.___-__");
const QString TOTEM_CADASTRO_PRE::kMarcaNovo = kMarcaConfere;
const QString TOTEM_CADASTRO_PRE::kMarcaRecusado = kMarcaRecusa;

namespace {

constexpr int kDigitosDoCpf = 11;

} // namespace

TOTEM_CADASTRO_PRE::TOTEM_CADASTRO_PRE(QWidget* parent) : QDialog(parent)
{
    makeKioskScreen(this, QStringLiteral("TOTEM_CADASTRO_PRE"), QStringLiteral(" "),
                    QStringLiteral(":/kiosk/TOTEM_CADASTRO_PRE.jpg"));
    // Every keypad key, touched or typed, hides the refusal; the advance itself does not.
    addKeypad(this, {714, 798, 882}, {294, 363, 432, 504}, QSize(76, 65),
              {[this](int valor) { digito(valor); }, [this] { apaga(); }, [this] { avanca(); },
               [this] { return !m_marca->isHidden(); }, [this] { m_jaCadastrado->hide(); }});
    addTouchZone(this, QStringLiteral("img_AVANCA"), QRect(744, 633, 260, 108), [this] { avanca(); });
    addTouchZone(this, QStringLiteral("IMG_SAIR"), QRect(876, 6, 145, 145), [this] { reject(); });

    m_display = kioskLabel(this, QStringLiteral("LBL_CELULAR"), QRect(675, 210, 324, 67),
                       windowsFont(QStringLiteral("Impact"), 35.25), QStringLiteral("background: transparent;"));
    // The refusal message covers the box's lower edge: the digits keep to its upper part.
    m_display->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_display->setText(kMascara);
    m_marca = addCheckMark(this, QRect(609, 192, 91, 85), QStringLiteral("rgb(0,255,0)"));
    m_jaCadastrado = kioskLabel(this, QStringLiteral("lbl_jaCadastrado"), QRect(672, 258, 325, 31), boldCourier(21.75),
                            QStringLiteral("color: white; background-color: rgb(255,0,0);"));
    m_jaCadastrado->setAlignment(Qt::AlignCenter);
    m_jaCadastrado->hide();
}

void TOTEM_CADASTRO_PRE::digito(int valor)
{
    QString digitos = digitosMostrados(m_display->text());
    if (digitos.size() >= kDigitosDoCpf)
        return;
    digitos += QString::number(valor);
    m_display->setText(mostraNaMascara(kMascara, digitos));
    if (digitos.size() == kDigitosDoCpf) {
        // No mark of an earlier CPF stays while this one is checked: a check the server cannot answer
        // leaves the entry where the advance refuses it.
        m_marca->setText(QString());
        m_marca->show();
        confere();
    }
}

// A punctuation mark goes together with the digit before it.
void TOTEM_CADASTRO_PRE::apaga()
{
    if (apagaUltimoDigito(m_display, kMascara))
        m_marca->hide();
}

// A known CPF is refused and its row handed to the ERP connector again.
void TOTEM_CADASTRO_PRE::confere()
{
    const QString cpf = digitosDoCpf(m_display->text());
    if (!ValidaCPF(cpf)) {
        recusa(QStringLiteral("CPF Invalído"));
        return;
    }
    CentralDb db = dbClientes();
    if (db.scalar(QStringLiteral("SELECT count(*) AS xCPF FROM clientes WHERE cpf = ?"), {cpf}).toLongLong() == 0) {
        m_marca->setText(kMarcaNovo);
        return;
    }
    recusa(QStringLiteral("CPF Já Cadastrado"));
    db.execute(QStringLiteral("UPDATE clientes SET dataSincronia = ? WHERE cpf = ?"),
               {QStringLiteral("2000-01-01 00:01:01"), cpf});
}

void TOTEM_CADASTRO_PRE::recusa(const QString& mensagem)
{
    m_marca->setText(kMarcaRecusado);
    m_jaCadastrado->setText(mensagem);
    m_jaCadastrado->show();
}

void TOTEM_CADASTRO_PRE::avanca()
{
    const QString display = m_display->text();
    if (m_marca->text() != kMarcaNovo || digitosMostrados(display).size() < kDigitosDoCpf)
        return;
    Parametro[14] = display;
    // A CPF another kiosk registered meanwhile: this entry shows it as it is now.
    if (openScreenModal(QStringLiteral("TOTEM_CADASTRO"), this) == TOTEM_CADASTRO::kCpfAcabouDeSerCadastrado)
        confere();
}

} // namespace faunora
