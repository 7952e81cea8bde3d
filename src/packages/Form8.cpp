/*
 * Asks for a groomer's identification and password, then shows one total line for a day and one
 * for its month. Enter drives the flow: in the first box it checks the identification and moves on
 * to the password, in the second it checks the password and fills both labels. Editing the
 * identification wipes the totals and the typed password, so figures on display belong to the
 * identification above them. The sums and the password rules come from GroomerTotals. The password
 * change is a separate chain of prompts that reads neither box.
 */
#include "packages/Form8.h"
#include "core/screens/ScreenParts.h"
#include "packages/GroomerTotals.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace faunora {

Form8::Form8(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Totaliza DIA / MES"));
    buildControls();
}

void Form8::buildControls()
{
    setFixedSize(480, 250);
    makeLabel(this, QStringLiteral("IDENTIFICAÇÃO"), QStringLiteral("Label1"))->setGeometry(16, 16, 120, 22);
    m_ident = makeBox(this, QStringLiteral("Text1"), 1);
    m_ident->setGeometry(140, 14, 80, 26);
    makeLabel(this, QStringLiteral("SENHA"), QStringLiteral("Label2"))->setGeometry(16, 50, 120, 22);
    m_senha = makeBox(this, QStringLiteral("Text2"), 8);
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setGeometry(140, 48, 120, 26);

    auto* valores = new QGroupBox(QStringLiteral(" VALORES "), this);
    valores->setObjectName(QStringLiteral("Frame1"));
    valores->setGeometry(12, 86, 456, 100);
    m_dia = makeLabel(valores, QString(), QStringLiteral("Label3"));
    m_dia->setGeometry(10, 24, 436, 24);
    m_mes = makeLabel(valores, QString(), QStringLiteral("Label4"));
    m_mes->setGeometry(10, 60, 436, 24);

    QPushButton* troca = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Alterar Senha"));
    troca->setGeometry(12, 200, 160, 36);
    connect(troca, &QPushButton::clicked, this, &Form8::trocaSenha);
    QPushButton* sair = makeButton(this, QStringLiteral("Sair"), QStringLiteral("&FECHAR"));
    sair->setGeometry(308, 200, 160, 36);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);

    connect(m_ident, &QLineEdit::textChanged, this, &Form8::limpa);
    // Both the main Enter key and the keypad's are taken, but only while one of the two boxes has
    // the focus; anywhere else the handler answers false and leaves the key alone.
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (focusWidget() == m_ident) {
            identifica();
            return true;
        }
        if (focusWidget() == m_senha) {
            confereSenha();
            return true;
        }
        return false;
    });
    m_ident->setFocus();
}

// The day the grooming book shows in its calendar; today when the book is not open.
QDate Form8::diaDaAgenda() const
{
    // Both widgets are found by object name, so renaming either one would quietly turn the answer
    // into today's date.
    if (QWidget* agenda = findOpenScreen(QStringLiteral("Form1"))) {
        if (auto* calendario = agenda->findChild<QCalendarWidget*>(QStringLiteral("Calendar1")))
            return calendario->selectedDate();
    }
    return Hoje();
}

// The refused text is left selected so that the next typed character replaces it.
void Form8::identificacaoInvalida()
{
    MsgBox(QStringLiteral("IDENTIFICAÇÃO INVALIDA"), vbOKOnly, QStringLiteral("ATENÇÃO!!!"));
    m_ident->setFocus();
    m_ident->selectAll();
}

void Form8::identifica()
{
    // "*" stands for all groomers and has no row to look up, so it passes here and is decided by
    // the password alone.
    const QString ident = m_ident->text().toUpper();
    if (ident != QLatin1String("*") && !tosadorDaIdentificacao(ident)) {
        identificacaoInvalida();
        return;
    }
    m_senha->setFocus();
}

void Form8::confereSenha()
{
    // Does not rely on identifica having run: the user may click straight into the password box,
    // and senhaDosTotaisAceita looks the groomer up again.
    const QString ident = m_ident->text().toUpper();
    if (!senhaDosTotaisAceita(ident, m_senha->text()))
        return;
    // Read once so that both lines speak of the same date: with 05/03/2024 selected they cover
    // that day and March 2024.
    const QDate dia = diaDaAgenda();
    m_dia->setText(linhaTotalDoDia(ident, dia));
    m_mes->setText(linhaTotalDoMes(ident, dia));
}

void Form8::limpa()
{
    m_dia->clear();
    m_mes->clear();
    // A password typed for one identification must not stay behind for the next.
    m_senha->clear();
}

void Form8::trocaSenha()
{
    const QString ident = InputBox(QStringLiteral("Digite a identificação:"), QStringLiteral("Troca de Senha")).toUpper();
    const std::optional<Tosador> tosador = tosadorDaIdentificacao(ident);
    if (!tosador) {
        identificacaoInvalida();
        return;
    }
    // Only the groomer's own password counts here; the master password that opens the totals does
    // not allow a change.
    if (!senhaDoTosadorConfere(*tosador, InputBoxMasked(QStringLiteral("Digite a senha ATUAL:"), QStringLiteral("Senha Atual")))) {
        MsgBox(QStringLiteral("Senha incorreta"));
        return;
    }
    // Two different answers ask again; an empty one is the box's Cancel and ends the change, so the
    // groomer is never held in the questions.
    QString nova, repetida;
    do {
        nova = InputBoxMasked(QStringLiteral("Digite a senha NOVA:"), QStringLiteral("Nova Senha"));
        if (nova.isEmpty())
            return;
        repetida = InputBoxMasked(QStringLiteral("Repita a senha NOVA"), QStringLiteral("Repetir Nova Senha"));
        if (repetida.isEmpty())
            return;
    } while (nova != repetida);
    // Passes on the row as read before the prompts, so the update can tell whether it changed
    // while they were open.
    if (!trocaSenhaDoTosador(*tosador, nova)) {
        MsgBox(QStringLiteral("Não foi possível alterar a senha: o cadastro do tosador não foi encontrado."), vbCritical,
               QStringLiteral("ATENÇÃO!!!"));
        return;
    }
    MsgBox(QStringLiteral("Senha alterada com Sucesso"));
}

} // namespace faunora
