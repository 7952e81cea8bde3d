/*
 * Offers two buttons, one for a new prescription and one for the earlier ones, each opening its
 * screen modally over this menu and then closing the menu with accept. Only the new prescription
 * asks for an access code first.
 */
#include "clinic/Vet_Menu_Receituario.h"

#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/ScreenRegistry.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

Vet_Menu_Receituario::Vet_Menu_Receituario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Menu_Receituario"));
    setWindowTitle(QStringLiteral("MENU DE RECEITUARIO"));
    auto* layout = new QVBoxLayout(this);
    QPushButton* novo = makeButton(this, QStringLiteral("cmd_NOVO"), QStringLiteral("NOVO RECEITUARIO"));
    QPushButton* anteriores = makeButton(this, QStringLiteral("cmd_ANTERIORES"), QStringLiteral("VISUALIZAR ANTERIORES"));
    for (QPushButton* b : {novo, anteriores}) {
        b->setMinimumSize(280, 48);
        layout->addWidget(b);
    }
    connect(novo, &QPushButton::clicked, this, [this] {
        if (!askAccess(911, this))
            return; // the menu stays open
        // accept() follows the modal call, so the menu remains the parent window while the
        // prescription screen is up and goes away afterwards.
        openScreenModal(QStringLiteral("Vet_Receituario"), this);
        accept();
    });
    connect(anteriores, &QPushButton::clicked, this, [this] {
        openScreenModal(QStringLiteral("Vet_Exibe_Receituario"), this);
        accept();
    });
}

} // namespace faunora
