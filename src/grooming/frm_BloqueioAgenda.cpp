/*
 * Asks for the store's block password and then blocks or unblocks one slot of the grooming grid.
 * The constructor picks the mode from Parametro and shows the repeat options just for blocking.
 * Enter in the password box runs confirma, which checks the password, reads the slot key and day
 * from Parametro and hands them to bloqueia or desbloqueia. Those call the slot functions and
 * report the result in a message box.
 */
#include "grooming/frm_BloqueioAgenda.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "grooming/AgendaRepository.h"
#include "grooming/SlotBlocks.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace faunora {

namespace {
const QString kTituloMensagem = QStringLiteral("Bloqueio Agenda");
}

frm_BloqueioAgenda::frm_BloqueioAgenda(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_BloqueioAgenda"));
    setWindowTitle(QStringLiteral("Agenda Tosa"));
    setFixedSize(300, 190);
    // The mode is fixed here, so Parametro[17] has to be filled before the dialog is constructed.
    // Any text other than exactly DESBLOQUEAR means blocking.
    m_desbloqueio = Parametro[17].toString() == QLatin1String("DESBLOQUEAR");

    m_titulo = makeLabel(this, m_desbloqueio ? QStringLiteral("Desbloqueio de Horário") : QStringLiteral("Bloqueio de Horário"),
                         QStringLiteral("Label1"));
    m_titulo->setGeometry(10, 8, 280, 22);
    QFont negrito = m_titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(11);
    m_titulo->setFont(negrito);

    m_apenasODia = new QRadioButton(QStringLiteral("Apenas neste dia"), this);
    m_apenasODia->setObjectName(QStringLiteral("Option1"));
    m_apenasODia->setGeometry(20, 36, 260, 22);
    m_apenasODia->setChecked(true);
    m_semana = new QRadioButton(QStringLiteral("Repetir toda Semana"), this);
    m_semana->setObjectName(QStringLiteral("Option2"));
    m_semana->setGeometry(20, 62, 260, 22);
    m_todosOsDias = new QRadioButton(QStringLiteral("Repetir todos os dias"), this);
    m_todosOsDias->setObjectName(QStringLiteral("Option3"));
    m_todosOsDias->setGeometry(20, 88, 260, 22);
    for (QRadioButton* opcao : {m_apenasODia, m_semana, m_todosOsDias}) {
        // Tab skips the options, so the keyboard stays in the password box unless the user clicks
        // one.
        opcao->setFocusPolicy(Qt::ClickFocus);
        // Unblocking offers no choice of repetition: desbloqueiaSlot answers which kind of block
        // it dealt with.
        opcao->setVisible(!m_desbloqueio);
    }

    makeLabel(this, QStringLiteral("Senha"), QStringLiteral("Label2"))->setGeometry(20, 124, 60, 22);
    m_senha = makePasswordBox(this, QStringLiteral("Senha"));
    m_senha->setGeometry(84, 122, 120, 26);
    m_senha->setFocus();

    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter confirms just while the password box has the focus. After a click on an option the
        // user has to return to the box first.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focusWidget() == m_senha) {
            confirma();
            return true;
        }
        return false;
    });
}

// Every Enter in the password box ends the dialog, whatever the outcome.
void frm_BloqueioAgenda::confirma()
{
    // The password is read here, from the store's own row, rather than handed over in Parametro.
    const ColunasDaAgenda colunas = colunasDaAgenda(lojaSelecionada);
    // A refused password leaves before Parametro is read or the slot touched, and there is no
    // second try in the same dialog.
    if (!senhaDeBloqueioAceita(m_senha->text(), colunas.senha)) {
        MsgBox(QStringLiteral("Senha Invalida"), vbCritical, QStringLiteral("Senha"));
        reject();
        return;
    }
    // Slot key and day are read at confirmation, not at construction, so Parametro[19] and [20]
    // must keep their values while the dialog is open.
    const int indice = Parametro[20].toInt();
    const QDate dia = Parametro[19].toDate();
    if (m_desbloqueio)
        desbloqueia(lojaSelecionada, indice, dia);
    else
        bloqueia(lojaSelecionada, indice, dia);
    // Reached after either action, also when desbloqueia found nothing to unblock, so an accepted
    // dialog does not prove that the slot changed.
    accept();
}

void frm_BloqueioAgenda::bloqueia(int loja, int indice, const QDate& dia)
{
    // The single day is the fallback, matching the option that is checked at the start. The radio
    // buttons share one parent, so Qt lets just one of them be checked.
    TipoBloqueio tipo = TipoBloqueio::ApenasODia;
    if (m_semana->isChecked())
        tipo = TipoBloqueio::TodaSemana;
    else if (m_todosOsDias->isChecked())
        tipo = TipoBloqueio::TodosOsDias;
    bloqueiaSlot(loja, indice, dia, tipo);
    // Shown after the write, so an exception from bloqueiaSlot skips the success message.
    MsgBox(QStringLiteral("Bloqueio realizado com sucesso!"), vbInformation, kTituloMensagem);
}

void frm_BloqueioAgenda::desbloqueia(int loja, int indice, const QDate& dia)
{
    // Because the user chose no repetition, the message has to tell how far the unblocking
    // reached: this day, all days or all weeks.
    switch (desbloqueiaSlot(loja, indice, dia)) {
    case Desbloqueio::DoDia:
        MsgBox(QStringLiteral("Desbloqueio deste DIA foi realizado com sucesso!"), vbInformation, kTituloMensagem);
        break;
    case Desbloqueio::TodosOsDias:
        MsgBox(QStringLiteral("Desbloqueio realizado em TODOS OS DIAS com sucesso!"), vbInformation, kTituloMensagem);
        break;
    case Desbloqueio::TodasAsSemanas:
        MsgBox(QStringLiteral("Desbloqueio realizado em TODAS AS SEMANAS com sucesso!"), vbInformation,
               kTituloMensagem);
        break;
    case Desbloqueio::Nenhum:
        MsgBox(QStringLiteral("Não existe bloqueio de linha para esse campo. Verifique as colunas!"), vbExclamation,
               kTituloMensagem);
        break;
    }
}

} // namespace faunora
