/*
 * Offers a list of grooming stores and opens the booking screen for the one picked. Construction
 * builds the controls first and fills the list second. The ENTRAR button and the key watcher both
 * lead to entrar, which turns the name into a store number, leaves it in the shared
 * lojaSelecionada and opens Form1. SAIR and the watcher's other callback lead to sair, which ends
 * the run.
 */
#include "grooming/frm_AgendaLoja.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "core/startup/StoreMenuLook.h"
#include "grooming/GroomingStores.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace faunora {

frm_AgendaLoja::frm_AgendaLoja(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_AgendaLoja"));
    buildControls();
    // Must follow buildControls, which creates the m_lojas list that this call fills.
    carregaLojas();
}

void frm_AgendaLoja::buildControls()
{
    setFixedSize(twips(4245), twips(1875));
    setStoreMenuBackground(this);
    m_lojas = addStoreList(this, twipsRect(90, 60, 4065, 330), twipsRect(90, 420, 4065, 555));
    if (auto* titulo = findChild<QLabel*>(QStringLiteral("Label1"))) {
        titulo->setObjectName(QStringLiteral("Label1(1)"));
        titulo->setText(QStringLiteral("Selecione a loja"));
    }
    auto* botaoEntrar = addStoreMenuButton(this, QStringLiteral("cmd_Entrar"), QStringLiteral("ENTRAR"),
                                      twipsRect(90, 1140, 1515, 570), QColor(128, 255, 128), 12);
    connect(botaoEntrar, &QPushButton::clicked, this, &frm_AgendaLoja::entrar);
    auto* botaoSair = addStoreMenuButton(this, QStringLiteral("Command6"), QStringLiteral("SAIR"),
                                    twipsRect(2640, 1140, 1515, 570), QColor(255, 128, 128), 12);
    connect(botaoSair, &QPushButton::clicked, this, &frm_AgendaLoja::sair);
    m_lojas->setFocus();
    watchStoreMenuKeys(
        this, m_lojas, [this] { sair(); }, [this] { entrar(); }, [] {});
}

// A server that cannot be reached leaves the list as far as it got: the chooser stays usable.
void frm_AgendaLoja::carregaLojas()
{
    setWindowTitle(storeMenuCaption());
    // Just the first character of the command line is read, so a line starting with 12 preselects
    // store 1.
    const int lojaDaLinha = int(Val(Command().left(1)));
    try {
        listaLojasDeTosa([this, lojaDaLinha](const LojaDeTosa& loja) {
            m_lojas->addItem(loja.nomeLoja);
            if (loja.tosa == lojaDaLinha)
                m_lojas->setEditText(loja.nomeLoja);
        });
    } catch (const std::exception&) {
    }
}

void frm_AgendaLoja::entrar()
{
    // Two outcomes are kept apart: an exception means the lookup failed, an empty optional means
    // no store has the typed name.
    std::optional<int> tosa;
    try {
        tosa = tosaDaLoja(m_lojas->currentText());
    } catch (const std::exception& falha) {
        // Opening another store's book in its place would book pets into the wrong store.
        MsgBox(QStringLiteral("Não foi possível abrir a agenda da loja: ") + QString::fromUtf8(falha.what()),
               vbCritical, QStringLiteral("Atenção"));
        return;
    }
    if (!tosa) {
        showStoreNotFound();
        return;
    }
    // Set before the screen opens, because grooming dialogs such as frm_BloqueioAgenda take the
    // store from this shared value.
    lojaSelecionada = short(*tosa);
    openScreenModal(QStringLiteral("Form1"), this);
    accept();
}

void frm_AgendaLoja::sair()
{
    EndRun();
    reject(); // only reached when a test stands in for the end of the run
}

} // namespace faunora
