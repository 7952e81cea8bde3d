/*
 * Shows a modal-style password prompt and hands what was typed to an answer function, which by
 * default is answerPasswordPrompt. Keys arrive through the event filter on the password field or
 * through keyPressEvent, and both lead to handleKey and then submit. The result is read from the
 * shared Acesso record, which the constructor sets to refused before anything is typed.
 */
#include "core/staff/Senha.h"

#include "core/staff/AccessCodes.h"
#include "core/ProcessContext.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/FormHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace faunora {

namespace {
QLabel* yellowLabel(const QString& name, const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: yellow;"));
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

// The caption is looked up from Acesso[0] here, so the caller must store the code asked before
// constructing the prompt.
Senha::Senha(QWidget* parent)
    : Senha(parent, QStringLiteral("Senha"), accessCaption(Acesso[0].toInt()), answerPasswordPrompt)
{
}

Senha::Senha(QWidget* parent, const QString& windowName, const QString& caption, Answer answer)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), m_answer(std::move(answer))
{
    setObjectName(windowName);
    setWindowTitle(QStringLiteral("Senha"));
    setStyleSheet(QStringLiteral("QDialog { background-color: black; }"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(yellowLabel(QStringLiteral("Label1"), QStringLiteral("Digite a Senha de acesso ao Modulo"), 16, this));
    m_caption = yellowLabel(QStringLiteral("lblModulo"), QString(), 11, this);
    layout->addWidget(m_caption);
    layout->addWidget(yellowLabel(QStringLiteral("Label2"), QStringLiteral("Senha"), 11, this));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Senha"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAlignment(Qt::AlignCenter);
    setTypingLimit(m_password, 6);
    layout->addWidget(m_password);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The window sees the keys before its controls.
    m_password->installEventFilter(this);

    // Until a password is answered access is refused, and says so: a prompt closed by its close box
    // must not leave an earlier login's "ACESSO LIBERADO" behind.
    Acesso[1] = false;
    Acesso[2] = QStringLiteral("ACESSO NEGADO");
    m_caption->setText(caption);
    m_password->setFocus();
}

bool Senha::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key here; otherwise Esc would travel on to QDialog, which rejects
    // the dialog without submitting an answer.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Senha::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

// Centred on the screen, whichever window asked.
void Senha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done after the base call, when the window has its size. On a 1920 by 1040 area a 400 by 200
    // window moves to (959 - 199, 519 - 99) = (760, 420).
    if (const QScreen* shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
}

bool Senha::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_password->clear();
        submit(QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submit(m_password->text());
        return true;
    default:
        return false;
    }
}

void Senha::submit(const QString& typed)
{
    m_password->clear();
    m_answer(typed);
    // The dialog is accepted whatever the answer was, so an Accepted result means only that
    // something was submitted, not that access was given.
    accept();
}

} // namespace faunora
