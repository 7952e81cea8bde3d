/*
 * Asks a yes-or-no question in a fixed-size box whose two buttons are built from one table. Both
 * buttons end in responde, which accepts the dialog for either answer, so the dialog's result code
 * does not tell them apart and the caller has to read Parametro[10]. The key preview and
 * closeEvent turn away Esc and other attempts to close.
 */
#include "kiosk/FIDELIDADE_PET_MSGBOX.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "kiosk/KioskKit.h"
#include "platform/FormHelpers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace faunora {

namespace {

const QColor kFundo(255, 192, 128);
const QColor kBotoes(255, 224, 192);

} // namespace

FIDELIDADE_PET_MSGBOX::FIDELIDADE_PET_MSGBOX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FIDELIDADE_PET_MSGBOX"));
    setWindowTitle(QStringLiteral("CARTÃO FIDELIDADE"));
    // A title bar without a close box: only the two answers close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(8535), twips(2325));
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, kFundo);
    setPalette(fundo);

    QLabel* pergunta = makeLabel(this, QStringLiteral("Cadastrar mais um Pet ?"), QStringLiteral("Label1"));
    pergunta->setGeometry(twipsRect(105, 210, 8310, 645));
    pergunta->setFont(boldCourier(18));
    pergunta->setAlignment(Qt::AlignCenter);
    const struct {
        const char* name;
        const char* caption; // UTF-8
        QRect box;
        const char* resposta;
    } botoes[] = {
        {"Command1", "Não, ir para o proximo passo... >>", twipsRect(210, 735, 4110, 1485), "NAO"},
        {"Command2", "Sim, cadastrar outro animal...", twipsRect(4410, 735, 3900, 1485), "SIM"},
    };
    for (const auto& b : botoes) {
        QPushButton* botao = makeButton(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        botao->setGeometry(b.box);
        botao->setFont(boldCourier(14));
        setButtonColour(botao, kBotoes);
        // The lambda keeps only the pointer to a string literal, which lives as long as the
        // program; the table itself is gone by the time a button is clicked.
        connect(botao, &QPushButton::clicked, this, [this, resposta = b.resposta] { responde(resposta); });
    }
    // Esc does not close it either.
    installKeyPreview(this, [](QKeyEvent* key) { return key->key() == Qt::Key_Escape; });
    centreOnScreen(this);
}

void FIDELIDADE_PET_MSGBOX::responde(const char* resposta)
{
    // The slot is filled before accept(), because accepting lets the waiting caller go on and read
    // it.
    Parametro[10] = QString::fromLatin1(resposta);
    accept();
}

// A close() made from code, as fechaTelas does, is refused too while the box is visible.
void FIDELIDADE_PET_MSGBOX::closeEvent(QCloseEvent* event)
{
    // Closed by one of the answers only (an answer hides the box before this could run).
    if (isVisible())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace faunora
