/*
 * Exchanges one quantity and its justification with the opener through the shared Parametro slots.
 * The constructor reads its slots once, so they must be filled before the dialog is created; the
 * button handlers write the answer just before closing. confirmar stays open while the quantity
 * text is refused, whereas cancelar never looks at the boxes. Placement and selection wait for
 * showEvent, which runs when the dialog appears.
 */
#include "purchasing/Pedido_Valida_Altera_Quantidade.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/FormHelpers.h"
#include "core/screens/PlacedControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace faunora {

Pedido_Valida_Altera_Quantidade::Pedido_Valida_Altera_Quantidade(QWidget* parent)
    // A fixed frame without close, minimise or maximise box; a dialog of the window that opens it
    // (the preview, active when it asks), so it stays off the task bar and is centred on it.
    : QDialog(parent ? parent : QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Pedido_Valida_Altera_Quantidade"));
    setWindowTitle(QStringLiteral("Alterar Quantidade Sugerida"));
    setFixedSize(twips(6300), twips(3420));
    QLabel* produto = placedLabel(this, "lbl_produto", Parametro[1].toString(), twipsRect(120, 120, 6060, 540));
    produto->setWordWrap(true);
    QFont negrito = produto->font();
    negrito.setBold(true);
    produto->setFont(negrito);
    const QString sugerida = Parametro[2].toString();
    placedLabel(this, "lbl_Quantidade", QStringLiteral("Quantidade Sugerida: ") + QLatin1Char(' ') + sugerida, twipsRect(120, 720, 6060, 300));
    placedLabel(this, "Label1", QStringLiteral("Nova Quantidade: "), twipsRect(120, 1140, 1800, 300));
    m_quantidade = placedBox(this, "txt_NovaQuantidade", 6, twipsRect(1980, 1100, 1500, 315));
    // With 12 suggested, the box opens with "12" and an immediate "Confirmar" hands the same text
    // back.
    m_quantidade->setText(sugerida);
    placedLabel(this, "Label2", QStringLiteral("Justificativa para Alteração da Quantidade"), twipsRect(120, 1560, 6060, 300));
    m_justificativa = placedBox(this, "txt_Justificativa", 180, twipsRect(120, 1860, 6060, 315));
    QPushButton* confirma = placedButton(this, "cmd_Confirmar", QStringLiteral("Confirmar"), twipsRect(1980, 2520, 1900, 495));
    QPushButton* cancela = placedButton(this, "cmd_Cancelar", QStringLiteral("Cancelar"), twipsRect(4080, 2520, 1900, 495));
    setButtonColour(confirma, QColor(128, 255, 128));
    setButtonColour(cancela, QColor(255, 128, 128));
    connect(confirma, &QPushButton::clicked, this, &Pedido_Valida_Altera_Quantidade::confirmar);
    connect(cancela, &QPushButton::clicked, this, &Pedido_Valida_Altera_Quantidade::cancelar);
    // Enter walks the boxes to "Confirmar", where a further Enter presses it.
    connect(m_quantidade, &QLineEdit::returnPressed, this, [this] { moveFocusAfterKey(m_justificativa); });
    connect(m_justificativa, &QLineEdit::returnPressed, this, [confirma] { moveFocusAfterKey(confirma); });
    // Esc is no way out: only the two buttons close the dialog.
    installKeyPreview(this, [](QKeyEvent* key) { return key->key() == Qt::Key_Escape; });
    m_quantidade->setFocus();
}

void Pedido_Valida_Altera_Quantidade::showEvent(QShowEvent* event)
{
    // The base handler does its own placing of the dialog, so it runs first and the move below has
    // the last word.
    QDialog::showEvent(event);
    if (parentWidget()) {
        // Both rectangles include the title bar, and move() takes the frame's corner too, so the
        // centres agree. An owner of 1000 x 600 at (100, 100) has its centre near (600, 400).
        QRect lugar = frameGeometry();
        lugar.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(lugar.topLeft());
    }
    m_quantidade->selectAll();
}

void Pedido_Valida_Altera_Quantidade::confirmar()
{
    // The number is only tested here: slot 0 receives the text as typed, so the opener has to
    // convert it again.
    if (!readNumberBR(m_quantidade->text())) {
        m_quantidade->setFocus();
        m_quantidade->selectAll();
        return;
    }
    Parametro[0] = m_quantidade->text();
    Parametro[3] = m_justificativa->text();
    accept();
}

void Pedido_Valida_Altera_Quantidade::cancelar()
{
    // Slot 3 is left as it was, so its content means nothing after a cancel.
    Parametro[0] = -1;
    reject();
}

} // namespace faunora
