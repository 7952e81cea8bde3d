/*
 * Asks for a box code, a product code and a quantity, saves the relation and leaves the outcome in
 * the shared Parametro slot for whoever opened the dialog. Input is checked twice, by
 * recusaDaCaixa before the save and through RefusedInput during it, and either refusal keeps the
 * dialog open with the typed values in place. The slot is written only just before closing.
 */
#include "receiving/Valida_DUN.h"

#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "receiving/GravaRelacaoDUN.h"

#include <QLabel>
#include <QLineEdit>

namespace faunora {

namespace {

// Valida_Grid reads this slot by its number, so the two have to change together.
constexpr int kSlotResposta = 15;

QLineEdit* campoDaCaixa(QWidget* dialogo, const QString& nome, const QString& rotulo, int topo, int limite)
{
    makeLabel(dialogo, rotulo)->setGeometry(twipsRect(240, topo, 2900, 285));
    QLineEdit* box = makeBox(dialogo, nome, limite);
    box->setGeometry(twipsRect(240, topo + 285, 2900, 345));
    selectAllOnFocus(box);
    return box;
}

} // namespace

Valida_DUN::Valida_DUN(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Valida_DUN"));
    setWindowTitle(QStringLiteral("Código de Caixa (DUN)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(3380), twips(3250));
    // Without this, a "GRAVADO" left by an earlier dialog would be taken as the answer when this
    // one is closed from the title bar.
    Parametro[kSlotResposta] = QVariant();
    m_dun = campoDaCaixa(this, QStringLiteral("txt_DUN"), QStringLiteral("Código da Caixa (DUN)"), 120, 20);
    m_ean = campoDaCaixa(this, QStringLiteral("txt_EAN"), QStringLiteral("Código do Produto (EAN)"), 900, 20);
    m_fator = campoDaCaixa(this, QStringLiteral("txt_FATOR"), QStringLiteral("Quantidade na Caixa"), 1680, 6);
    QPushButton* gravar = makeButton(this, QStringLiteral("CMD_GRAVAR"), QStringLiteral("GRAVAR"));
    gravar->setGeometry(twipsRect(240, 2520, 1380, 495));
    QPushButton* cancelar = makeButton(this, QStringLiteral("CMD_CANCELAR"), QStringLiteral("CANCELAR"));
    cancelar->setGeometry(twipsRect(1760, 2520, 1380, 495));
    // Enter leads from the box code to the product code, then to the quantity and then to the save
    // button, so the form can be filled without the mouse.
    connect(m_dun, &QLineEdit::returnPressed, this, [this] { moveFocusAfterKey(m_ean); });
    connect(m_ean, &QLineEdit::returnPressed, this, [this] { moveFocusAfterKey(m_fator); });
    connect(m_fator, &QLineEdit::returnPressed, this, [gravar] { moveFocusAfterKey(gravar); });
    connect(gravar, &QPushButton::clicked, this, &Valida_DUN::gravar);
    connect(cancelar, &QPushButton::clicked, this, &Valida_DUN::cancelar);
}

void Valida_DUN::gravar()
{
    const QString recusa = recusaDaCaixa(m_dun->text(), m_ean->text(), m_fator->text());
    if (!recusa.isEmpty()) {
        MsgBox(recusa, vbOKOnly + vbExclamation, QStringLiteral("DUN"));
        return;
    }
    try {
        // The save can still refuse what the first check let through; returning from the handler
        // leaves the slot empty.
        GravaRelacaoDUN(m_dun->text(), m_ean->text(), m_fator->text());
    } catch (const RefusedInput& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation, QStringLiteral("DUN"));
        return;
    }
    // Set only after the save has returned, and before accept ends the dialog and the opener reads
    // it.
    Parametro[kSlotResposta] = QStringLiteral("GRAVADO");
    accept();
}

void Valida_DUN::cancelar()
{
    Parametro[kSlotResposta] = QStringLiteral("CANCELAR");
    reject();
}

} // namespace faunora
