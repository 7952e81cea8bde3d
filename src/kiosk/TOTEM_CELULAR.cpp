#include "kiosk/TOTEM_CELULAR.h"

#include "core/ProcessContext.h"
#include "kiosk/KioskKeypad.h"
#include "kiosk/KioskKit.h"
#include "platform/FontFaces.h"
#include "platform/ScreenRegistry.h"

#include <QLabel>

namespace faunora {

const QString TOTEM_CELULAR::kMascara = QStringLiteral("(__) _____-____");

namespace {

constexpr int kDigitosDoNumero = 11; // area code and nine digits

// The mark shows for a number whose first digit is 9 once it is whole, or 7 from its eighth digit on.
bool mereceMarca(const QString& digitos)
{
    const QChar primeiro = digitos.size() > 2 ? digitos.at(2) : QChar();
    return (primeiro == u'7' && digitos.size() >= 10) || (primeiro == u'9' && digitos.size() >= kDigitosDoNumero);
}

} // namespace

TOTEM_CELULAR::TOTEM_CELULAR(QWidget* parent) : QDialog(parent)
{
    makeKioskScreen(this, QStringLiteral("TOTEM_CELULAR"), QStringLiteral(" "), QStringLiteral(":/kiosk/TOTEM_CELULAR.jpg"));
    addKeypad(this, {347, 461, 575}, {351, 445, 541, 635}, QSize(106, 89),
              {[this](int valor) { digito(valor); }, [this] { apaga(); }, [this] { avanca(); },
               [this] { return !m_marca->isHidden(); }, {}});
    findChild<QWidget*>(QStringLiteral("img_TECLA(2)"))->move(462, 351); // as the original form has it
    addTouchZone(this, QStringLiteral("img_AVANCA"), QRect(742, 634, 260, 108), [this] { avanca(); });
    addTouchZone(this, QStringLiteral("IMG_SAIR"), QRect(723, 9, 279, 140), [this] { reject(); });
    m_display = kioskLabel(this, QStringLiteral("LBL_CELULAR"), QRect(243, 211, 540, 91),
                           windowsFont(QStringLiteral("Impact"), 54), QStringLiteral("background: transparent;"));
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setText(kMascara);
    m_marca = addCheckMark(this, QRect(765, 223, 91, 85), QStringLiteral("rgb(0,192,0)"));
    m_marca->setText(kMarcaConfere);
}

void TOTEM_CELULAR::digito(int valor)
{
    QString digitos = digitosMostrados(m_display->text());
    if (digitos.size() >= kDigitosDoNumero)
        return;
    digitos += QString::number(valor);
    m_display->setText(mostraNaMascara(kMascara, digitos));
    if (mereceMarca(digitos))
        m_marca->show(); // only erasing hides it again
}

// The hyphen goes with the digit before it, ") " with the second digit of the area code.
void TOTEM_CELULAR::apaga()
{
    if (apagaUltimoDigito(m_display, kMascara))
        m_marca->hide();
}

// Any complete number goes on, whatever its first digit; the survey is no continuation of a sign-up.
void TOTEM_CELULAR::avanca()
{
    const QString display = m_display->text();
    if (digitosMostrados(display).size() < kDigitosDoNumero)
        return;
    Parametro[15] = display;
    Parametro[12] = QString();
    openScreenModal(QStringLiteral("TOTEM_CELULAR_AREA"), this);
}

} // namespace faunora
