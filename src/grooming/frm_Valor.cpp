/*
 * Collects four amounts, each typed as units and cents in separate boxes, and writes them back to
 * Parametro once they pass a check. The constructor builds four rows and prefills the first from
 * Parametro[10]. Key presses go through teclas, where Enter walks from row to row and on the last
 * one calls confirma. That joins the parts, lets confereValores judge them and closes the dialog
 * just when they are accepted.
 */
#include "grooming/frm_Valor.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "grooming/AmountBoxes.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace faunora {

ConfirmacaoValores confereValores(const QStringList& textos)
{
    bool algumValor = false;
    for (const QString& texto : textos) {
        double numero = 0;
        if (!parseNumberBR(texto, &numero))
            return ConfirmacaoValores::NaoNumerico;
        algumValor = algumValor || numero != 0;
    }
    return algumValor ? ConfirmacaoValores::Aceita : ConfirmacaoValores::TodosZero;
}

frm_Valor::frm_Valor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Valor"));
    setWindowTitle(QStringLiteral("Valor"));
    setFixedSize(360, 260);
    QLabel* titulo = makeLabel(this, QStringLiteral("Informe o valor do serviço"), QStringLiteral("Label1"));
    titulo->setGeometry(12, 8, 336, 24);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    // addAmountRow appends the cents box to m_centavos itself, while the amount box is appended
    // here. The chain runs left to right, so both lists keep the same row order, and teclas and
    // confirma rely on equal indexes.
    m_valores << addAmountRow(1, QStringLiteral("VALOR:"), QStringLiteral("Text2"), QStringLiteral("Text3"), 3)
              << addAmountRow(2, QStringLiteral("TAXA DE NÓ:"), QStringLiteral("Text5"), QStringLiteral("Text4"), 2)
              << addAmountRow(3, QStringLiteral("HIDRATAÇÃO:"), QStringLiteral("Text7"), QStringLiteral("Text6"), 2)
              << addAmountRow(4, QStringLiteral("OUTROS SERVIÇOS:"), QStringLiteral("Text9"), QStringLiteral("Text8"), 2);
    // A stored price keeps its cents: the units in the box, the cents beside the comma.
    const PartesDoValor preco = partesDoValor(Parametro[10]);
    // Has to come after the rows exist. The other three rows keep the 0 that addAmountRow gave
    // them.
    m_valores[0]->setText(preco.inteiros);
    m_centavos[0]->setText(preco.centavos);
    makeLabel(this, QStringLiteral("[F11] - VER TABELA"), QStringLiteral("Label15"))->setGeometry(12, 228, 200, 22);
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
    m_valores[0]->setFocus();
}

// One framed row: caption, amount box, "," and the cents box.
QLineEdit* frm_Valor::addAmountRow(int row, const QString& caption, const QString& name, const QString& centsName,
                                   int maxLength)
{
    static const char* const rotulos[] = {"Label2", "Label4", "Label6", "Label8"};
    static const char* const virgulas[] = {"Label3", "Label5", "Label7", "Label9"};
    // Rows are 46 pixels apart: row 1 starts at 40 and row 4 at 178, whose frame ends at 214,
    // above the F11 hint at 228.
    const int y = 40 + (row - 1) * 46;
    auto* moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("Shape1(%1)").arg(row));
    moldura->setFrameShape(QFrame::Box);
    moldura->setGeometry(8, y - 4, 344, 40);
    makeLabel(this, caption, QLatin1String(rotulos[row - 1]))->setGeometry(16, y + 4, 150, 24);
    QLineEdit* valor = makeBox(this, name, maxLength);
    valor->setText(QStringLiteral("0"));
    valor->setAlignment(Qt::AlignRight);
    valor->setGeometry(170, y + 2, 80, 28);
    selectAllOnFocus(valor);
    makeLabel(this, QStringLiteral(","), QLatin1String(virgulas[row - 1]))->setGeometry(254, y + 4, 8, 24);
    QLineEdit* centavos = caixaDeCentavos(this, centsName);
    centavos->setGeometry(264, y + 2, 80, 28);
    m_centavos << centavos;
    return valor;
}

bool frm_Valor::teclas(QKeyEvent* key)
{
    if (key->key() == Qt::Key_F11) {
        openScreenModal(QStringLiteral("TABELA_TOSA"), this);
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter in a cents box counts as Enter in its row.
    auto* foco = qobject_cast<QLineEdit*>(focusWidget());
    // indexOf gives -1 in the list that lacks the box, so the larger result is the row. In Text6
    // the pair is -1 and 2, and Enter moves to the amount box of row index 3. A focus outside both
    // lists gives -1 and the key is passed on.
    const int atual = std::max(m_valores.indexOf(foco), m_centavos.indexOf(foco));
    if (atual < 0)
        return false;
    if (atual < m_valores.size() - 1)
        m_valores[atual + 1]->setFocus();
    else
        confirma();
    return true;
}

void frm_Valor::confirma()
{
    QStringList textos;
    // Units and cents become one text per row, such as 49,50, which is both what gets checked and
    // what gets stored.
    for (int i = 0; i < m_valores.size(); ++i)
        textos << valorDasPartes(m_valores[i]->text(), m_centavos[i]->text());
    switch (confereValores(textos)) {
    case ConfirmacaoValores::NaoNumerico:
        m_valores[0]->setFocus();
        return;
    case ConfirmacaoValores::TodosZero:
        // The dialog stays open with the focus where it was, and no message is shown.
        return;
    case ConfirmacaoValores::Aceita:
        // Fills Parametro[10] to [13] in row order. This is the one place that writes them, so
        // leaving the dialog any other way keeps the old price.
        for (int i = 0; i < textos.size(); ++i)
            Parametro[10 + i] = textos[i];
        accept();
        return;
    }
}

} // namespace faunora
