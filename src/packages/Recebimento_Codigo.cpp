/*
 * Shows a card control code in large type and holds the clerk there until Esc is pressed. The
 * texts are read from Parametro once, in the constructor, so the caller must set them before
 * creating the dialog. The key handler and closeEvent share m_closing: the handler raises it when
 * Esc arrives, and closeEvent ignores close requests until then.
 */
#include "packages/Recebimento_Codigo.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace faunora {

Recebimento_Codigo::Recebimento_Codigo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Recebimento_Codigo"));
    setWindowTitle(QStringLiteral("Controle de Cartão"));
    // Without the close button hint the title bar offers no button, but the window system can
    // still ask for a close, which is why closeEvent checks too.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(6360), twips(3900));

    QLabel* title = makeLabel(this, QStringLiteral("PROCEDIMENTO OBRIGATÓRIO"), QStringLiteral("Label2"));
    title->setGeometry(twipsRect(120, 120, 6120, 360));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    QLabel* instruction = makeLabel(this, QStringLiteral("ANOTE O CODIGO ABAIXO NO COMPROVANTE DO CARTÃO"),
                                    QStringLiteral("Label3"));
    instruction->setGeometry(twipsRect(120, 540, 6120, 360));
    instruction->setAlignment(Qt::AlignCenter);
    QLabel* picture = makeLabel(this, QString(), QStringLiteral("Image1"));
    picture->setGeometry(twipsRect(240, 1080, 960, 960));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(twips(900)));
    QLabel* kind = makeLabel(this, Parametro[9].toString(), QStringLiteral("lbl_tipo"));
    kind->setGeometry(twipsRect(1320, 1020, 4920, 360));
    kind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* code = makeLabel(this, Parametro[8].toString(), QStringLiteral("LBL_CODIGO"));
    code->setGeometry(twipsRect(1320, 1440, 4920, 840));
    code->setAlignment(Qt::AlignCenter);
    code->setFont(boldCourier(24));
    code->setStyleSheet(QStringLiteral("color: red; background-color: #C0C0C0;"));
    // It only says how to close; the receipt must be written on first.
    QPushButton* hint = makeButton(this, QStringLiteral("Command1"), QStringLiteral("[ESC] - PARA FECHAR"));
    hint->setGeometry(twipsRect(120, 2520, 6120, 1200));
    setButtonColour(hint, QColor(0xC0, 0xFF, 0xC0));

    installKeyPreview(this, [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        // Set before done(), so that a close event arriving while the dialog ends is let through.
        m_closing = true;
        // Ends with Accepted, where QDialog's own handling of Esc would give Rejected.
        done(QDialog::Accepted);
        return true;
    });
}

// Lets the window close only once the Esc handler has raised m_closing; an ignored event leaves
// the dialog open.
void Recebimento_Codigo::closeEvent(QCloseEvent* event)
{
    if (m_closing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace faunora
