/*
 * Builds a small fixed-size tool window with one caption and one text box for checking a price.
 * Enter in the box runs lookUpAndShow as a price check; Escape closes the window.
 */
#include "kiosk/ConsultaPreco.h"

#include "core/screens/ScreenParts.h"
#include "kiosk/KioskPriceLookup.h"
#include "platform/FormHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace faunora {

ConsultaPreco::ConsultaPreco(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ConsultaPreco"));
    setWindowTitle(QStringLiteral("Consulta de Preço"));
    setFixedSize(twips(8295), twips(855));
    move(twips(2760), twips(4230));
    QLabel* label = makeLabel(this, QStringLiteral("Digite o Codigo ou Descrição"), QStringLiteral("Label1"));
    // The caption ends at 90 + 2535 = 2625 twips, short of the box at 2790, and the box ends at
    // 8115, inside the fixed width of 8295.
    label->setGeometry(twipsRect(90, 90, 2535, 645));
    // A little smaller than the old form's 14.25 pt, so the caption fits its box in two lines.
    label->setFont(boldCourier(12));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    m_text1 = makeBox(this, QStringLiteral("Text1"));
    m_text1->setGeometry(twipsRect(2790, 270, 5325, 465));
    m_text1->setFont(boldCourier(15.75));
    connect(m_text1, &QLineEdit::returnPressed, this, [this] { lookUpAndShow(m_text1, LookupSource::PriceCheck, this); });
    installKeyPreview(this, [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        close();
        return true;
    });
}

} // namespace faunora
