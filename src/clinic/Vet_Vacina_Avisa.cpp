/*
 * Offers three ways of telling the client, each a button that records its own mode text for the
 * current clinic item and closes the dialog. The opener learns the outcome from accept or reject,
 * and cancelling records nothing.
 */
#include "clinic/Vet_Vacina_Avisa.h"

#include "clinic/ItemLedger.h"
#include "core/screens/ScreenParts.h"
#include "platform/MsgBox.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

Vet_Vacina_Avisa::Vet_Vacina_Avisa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Vacina_Avisa"));
    setWindowTitle(QStringLiteral("Aviso"));
    auto* layout = new QVBoxLayout(this);
    // "ENVIAR SMS AGORA" records a notice given by hand; no message is sent from here.
    const char* const buttons[][3] = {
        {"cmd_SMS", "ENVIAR SMS AGORA", "SMS MANUAL"},
        {"cmd_TELEFONE", "AVISAR POR TELEFONE", "TELEFONE"},
        {"cmd_PESSOALMENTE", "AVISAR PESSOALMENTE", "PESSOALMENTE"},
    };
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(this, QString::fromLatin1(b[0]), QString::fromLatin1(b[1]));
        button->setMinimumSize(260, 40);
        // Copied into the handler, because the button table is gone once the constructor returns.
        const QString mode = QString::fromLatin1(b[2]);
        connect(button, &QPushButton::clicked, this, [this, mode] {
            // The item is read at the click, not at construction, so the list's current item has
            // to stay set while the dialog is open. A false result means the row is no longer
            // there.
            if (recordNotice(currentClinicItem(), mode)) {
                accept();
                return;
            }
            MsgBox(itemGoneText(), vbExclamation, QStringLiteral("Atenção"));
            reject();
        });
        layout->addWidget(button);
    }
    QPushButton* cancel = makeButton(this, QStringLiteral("cmd_CANCELAR"), QStringLiteral("CANCELAR"));
    cancel->setMinimumSize(260, 40);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    // Esc closes as "CANCELAR" does (the dialog's own Esc).
}

} // namespace faunora
