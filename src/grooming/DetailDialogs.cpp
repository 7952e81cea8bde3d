/*
 * Runs three small modal dialogs that hand their answer back through shared globals instead of
 * members. The breed and phone dialogs fill their boxes from Parametro when built, and write it
 * back only when Enter finds valid input; the call dialog stores a button number in
 * resultadoLigacao. A caller must therefore set Parametro before building a dialog and read the
 * globals after it closes.
 */
#include "grooming/DetailDialogs.h"
#include "core/ProcessContext.h"
#include "core/routines/Checks.h"
#include "core/screens/ScreenParts.h"
#include "grooming/GroomingGlobals.h"
#include "grooming/PetBooking.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace faunora {

namespace {

} // namespace

// An empty text passes the digit check and is refused by its length, unless 0 is among the lengths
// given. With {8, 9}, "12345678" passes, while "1234-5678" fails on the dash although it has nine
// characters.
bool digitosDeTamanho(const QString& texto, std::initializer_list<int> tamanhos)
{
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    for (int t : tamanhos)
        if (texto.size() == t)
            return true;
    return false;
}

Form_AlteraRaca::Form_AlteraRaca(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AlteraRaca"));
    setWindowTitle(QStringLiteral("Alterar Raça"));
    setFixedSize(360, 130);
    makeLabel(this, QStringLiteral("Selecione a Raça"), QStringLiteral("Label1"))->setGeometry(12, 10, 336, 22);
    m_raca = new QComboBox(this);
    m_raca->setObjectName(QStringLiteral("text2"));
    m_raca->setEditable(true);
    // Typed text does not become a list entry, so what the user typed still has to pass ValidaRaca
    // on Enter.
    m_raca->setInsertPolicy(QComboBox::NoInsert);
    m_raca->setGeometry(12, 38, 336, 28);
    makeLabel(this, QStringLiteral("[Enter] para Continuar"), QStringLiteral("Label2"))->setGeometry(12, 86, 336, 22);
    const QStringList racas = racasDaLista();
    m_raca->addItems(racas);
    // The dialog still opens with an empty list; the breed can then only be typed.
    if (racas.isEmpty())
        MsgBox(QStringLiteral("Não Encontrado"), vbQuestion, QStringLiteral("Busca Raça"));
    // Set after the list is filled, because filling an empty combo box selects its first entry and
    // would replace the text.
    m_raca->setEditText(Parametro[0].toString());
    m_raca->setFocus();
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (!isEnterKey(key))
            return false;
        // A refused breed keeps the dialog open and leaves Parametro[0] as the caller set it.
        if (ValidaRaca(m_raca->currentText())) {
            Parametro[0] = m_raca->currentText().toUpper();
            accept();
        } else {
            m_raca->setFocus();
        }
        return true;
    });
}

Form_AlteraFone::Form_AlteraFone(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AlteraFone"));
    setWindowTitle(QStringLiteral("Alteração de Numero de Telefone"));
    setFixedSize(320, 110);
    makeLabel(this, QStringLiteral("Digite o novo Numero"), QStringLiteral("Label1"))->setGeometry(12, 10, 296, 22);
    m_ddd = makeBox(this, QStringLiteral("txt_DDD"), 6);
    m_ddd->setGeometry(12, 44, 80, 30);
    m_fone = makeBox(this, QStringLiteral("txt_FONE"), 9);
    m_fone->setGeometry(100, 44, 150, 30);
    for (QLineEdit* caixa : {m_ddd, m_fone}) {
        caixa->setAlignment(Qt::AlignCenter);
        selectAllOnFocus(caixa);
    }
    // A null parameter leaves its box empty.
    if (!Parametro[0].isNull())
        m_ddd->setText(Parametro[0].toString());
    if (!Parametro[1].isNull())
        m_fone->setText(Parametro[1].toString());
    setTabOrder(m_ddd, m_fone);
    m_ddd->setFocus();
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
}

// Enter moves from the area code to the number and from there accepts the dialog. An invalid entry
// keeps the focus where it is, and the key still counts as handled.
bool Form_AlteraFone::teclas(QKeyEvent* key)
{
    if (!isEnterKey(key))
        return false;
    if (focusWidget() == m_ddd) {
        if (digitosDeTamanho(m_ddd->text(), {2}))
            m_fone->setFocus();
        return true;
    }
    if (focusWidget() == m_fone) {
        if (digitosDeTamanho(m_fone->text(), {8, 9})) {
            // The answer goes to places 2 and 3, so the caller still has the old number in 0 and 1
            // to compare.
            Parametro[2] = m_ddd->text();
            Parametro[3] = m_fone->text();
            accept();
        }
        return true;
    }
    return false;
}

Form_LIGAR::Form_LIGAR(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_LIGAR"));
    setWindowTitle(QStringLiteral("TENTEI LIGAR E...."));
    setFixedSize(300, 300);
    // Set before any button can be pressed, so a dialog closed with Esc does not return the
    // outcome of the previous call.
    resultadoLigacao = 0;
    const std::pair<int, const char*> botoes[] = {
        {1, "CONSEGUI FALAR"}, {2, "TELEFONE OCUPADO"}, {3, "CAIXA POSTAL"}, {4, "NINGUEM ATENDE"}, {0, "CANCELAR"}};
    int y = 12;
    // The buttons start at 12, 68, 124, 180 and 236; the last ends at 284, inside the fixed height
    // of 300. A sixth would need a taller dialog.
    for (const auto& [indice, legenda] : botoes) {
        QPushButton* botao = makeButton(this, QStringLiteral("CMD_LIGOU(%1)").arg(indice), QLatin1String(legenda));
        botao->setGeometry(12, y, 276, 48);
        botao->installEventFilter(this);
        // The index is copied into the handler because the loop variable is gone by the time of
        // the click. CANCELAR accepts too, so the caller must look at resultadoLigacao and not at
        // the dialog's result.
        connect(botao, &QPushButton::clicked, this, [this, indice = indice] {
            resultadoLigacao = indice;
            accept();
        });
        // The list is empty just for the first button, which starts red because it receives the
        // focus below.
        setButtonColour(botao, m_botoes.isEmpty() ? QColor(255, 0, 0) : QColor(255, 192, 192));
        m_botoes << botao;
        y += 56;
    }
    m_botoes.first()->setFocus();
}

// Moves the red colour to the button that gains the focus. The cast pointer is merely compared
// with the list, and the event goes on to QDialog so that the focus change itself still happens.
bool Form_LIGAR::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_botoes.contains(static_cast<QPushButton*>(watched))) {
        for (QPushButton* b : std::as_const(m_botoes))
            setButtonColour(b, b == watched ? QColor(255, 0, 0) : QColor(255, 192, 192));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace faunora
