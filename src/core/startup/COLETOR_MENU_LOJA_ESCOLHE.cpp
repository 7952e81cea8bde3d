#include "core/startup/COLETOR_MENU_LOJA_ESCOLHE.h"

#include "core/startup/EndRun.h"
#include "core/startup/SempreVisivel.h"
#include "core/startup/StoreLookup.h"
#include "core/startup/StoreMenuLook.h"
#include "platform/FormHelpers.h"

#include <QComboBox>

namespace faunora {

COLETOR_MENU_LOJA_ESCOLHE::COLETOR_MENU_LOJA_ESCOLHE(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("COLETOR_MENU_LOJA_ESCOLHE"));
    buildControls();
    load();
}

void COLETOR_MENU_LOJA_ESCOLHE::buildControls()
{
    setGeometry(QRect(0, twips(2505), twips(4245), twips(1875)));
    setStoreMenuBackground(this);

    m_combo = addStoreChooserControls(
        this, QStringLiteral("ACESSAR"), [this] { leave(); }, [this] { enter(); }, [this] { lostFocus(); });
}

void COLETOR_MENU_LOJA_ESCOLHE::load()
{
    SempreVisivel(true, this);
    setWindowTitle(storeMenuCaption());
    fillStoreList(m_combo);
}

// The store the list names becomes the store of the run; false (and the message) when none has that name.
bool COLETOR_MENU_LOJA_ESCOLHE::takeListedStore()
{
    const std::optional<ServiceStore> store = storeByName(m_combo->currentText());
    if (!store) {
        showStoreNotFound();
        return false;
    }
    setStoreNumber(*store);
    return true;
}

void COLETOR_MENU_LOJA_ESCOLHE::enter()
{
    if (takeListedStore())
        accept();
}

// Only leaving the list reads the store's letter as well.
void COLETOR_MENU_LOJA_ESCOLHE::lostFocus()
{
    if (takeListedStore())
        readBackStoreLetter();
}

void COLETOR_MENU_LOJA_ESCOLHE::leave() { reject(); }

// The run cannot go on with no store chosen, so every way of closing the chooser ends it.
void COLETOR_MENU_LOJA_ESCOLHE::reject()
{
    EndRun();
    QDialog::reject(); // only reached when a test stands in for the end of the run
}

} // namespace faunora
