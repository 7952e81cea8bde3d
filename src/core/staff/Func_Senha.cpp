/*
 * Lets a member of staff replace their own password. changeOwnPassword() does the checking and
 * writing without touching any widget, and the dialog passes it the two entries and turns its
 * result into a message. The member's code is taken from Acesso[4] when the dialog is built and
 * used both to show the name and to save.
 */
#include "core/staff/Func_Senha.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/StaffFile.h"
#include "core/staff/StaffRules.h"
#include "platform/FormHelpers.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

#include <QColor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace faunora {

// Checks run from cheapest to final: an empty entry is refused at once, choosePassword() judges
// the pair, and claimPassword() stores the hash. NoMember can come only after a failed claim.
PasswordChange changeOwnPassword(const QVariant& codFunc, const QString& password, const QString& confirmation)
{
    if (password.isEmpty())
        return PasswordChange::Invalid;
    const PasswordChoice choice = choosePassword(password, confirmation, codFunc);
    // Singled out because it has its own message; every other verdict but Ok is reported as
    // Invalid.
    if (choice.verdict == PasswordVerdict::InUse)
        return PasswordChange::InUse;
    if (choice.verdict != PasswordVerdict::Ok)
        return PasswordChange::Invalid;
    // The look above answers at once; the claim is what holds when another computer saves the same
    // password at the same moment.
    LocalDb db(kStaffFile);
    const qint64 code = codFunc.isValid() ? codFunc.toLongLong() : -1;
    if (claimPassword(db, kStaffMembers, code, choice.hash))
        return PasswordChange::Changed;
    // A failed claim does not say why, so the member is looked up. If code 12 has a row, the
    // password must be taken; if it has none, there was nothing to update.
    const bool member = db.scalar(QStringLiteral("SELECT 1 FROM FUNCIONARIOS WHERE COD_FUNC = ?"), {code}).isValid();
    return member ? PasswordChange::InUse : PasswordChange::NoMember;
}

Func_Senha::Func_Senha(QWidget* parent) : QDialog(parent), m_codFunc(Acesso[4])
{
    setObjectName(QStringLiteral("Func_Senha"));
    setWindowTitle(QStringLiteral("TROCA DE SENHA"));
    auto* layout = new QGridLayout(this);

    // This text stays in place when the lookup below finds no name.
    m_name = makeLabel(this, QStringLiteral("FUNCIONARIO"), QStringLiteral("Label1"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setStyleSheet(QStringLiteral("color: white; background-color: #000080; font-weight: bold;"));
    layout->addWidget(m_name, 0, 0, 1, 2);
    layout->addWidget(makeLabel(this, QStringLiteral("NOVA SENHA"), QStringLiteral("Label3")), 1, 0);
    m_senha1 = makePasswordBox(this, QStringLiteral("txt_senha1"));
    layout->addWidget(m_senha1, 1, 1);
    layout->addWidget(makeLabel(this, QStringLiteral("CONFIRME"), QStringLiteral("Label4")), 2, 0);
    m_senha2 = makePasswordBox(this, QStringLiteral("txt_senha2"));
    layout->addWidget(m_senha2, 2, 1);
    m_confirma = makeButton(this, QStringLiteral("cmd_confirma"), QStringLiteral("CONFIRMA"));
    setButtonColour(m_confirma, QColor(0xC0, 0xFF, 0xC0));
    QPushButton* cancela = makeButton(this, QStringLiteral("cmd_cancela"), QStringLiteral("CANCELA"));
    setButtonColour(cancela, QColor(0xFF, 0xC0, 0xC0));
    layout->addWidget(m_confirma, 3, 0);
    layout->addWidget(cancela, 3, 1);
    for (QLineEdit* box : {m_senha1, m_senha2}) {
        box->setAlignment(Qt::AlignCenter);
        selectAllOnFocus(box);
        // The filter sees the keys before the box and the dialog do, which lets eventFilter()
        // redirect Return.
        box->installEventFilter(this);
    }
    connect(m_confirma, &QPushButton::clicked, this, &Func_Senha::onConfirma);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);

    LocalDb db(kStaffFile);
    const QVariant name = db.scalar(QStringLiteral("SELECT NOME_FUNC FROM FUNCIONARIOS WHERE COD_FUNC = ?"),
                                    {m_codFunc.isValid() ? m_codFunc.toLongLong() : -1});
    if (name.isValid())
        m_name->setText(name.toString());
    m_senha1->setFocus();
}

bool Func_Senha::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return steps from the first box to the second and then to the button, without confirming
        // by itself. Returning true consumes the key; otherwise it could reach the dialog and
        // press its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (box == m_senha1 ? static_cast<QWidget*>(m_senha2) : m_confirma)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Covers Escape when the focus is on a button, since the filter watches only the two boxes.
void Func_Senha::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

void Func_Senha::onConfirma()
{
    const QString title = QStringLiteral("Senha");
    // Only Changed closes the dialog. The other results leave it open with both entries in place,
    // so the member can correct them and try again.
    switch (changeOwnPassword(m_codFunc, m_senha1->text(), m_senha2->text())) {
    case PasswordChange::Changed:
        MsgBox(QStringLiteral("Senha alterada com sucesso"), vbOKOnly, title);
        accept();
        return;
    case PasswordChange::InUse:
        MsgBox(passwordRefusedText(), vbOKOnly, title);
        return;
    case PasswordChange::NoMember:
        MsgBox(QStringLiteral("Funcionario não encontrado"), vbOKOnly, title);
        return;
    case PasswordChange::Invalid:
        MsgBox(QStringLiteral("Senhas invalidas"), vbOKOnly, title);
        return;
    }
}

} // namespace faunora
