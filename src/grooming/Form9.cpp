/*
 * Edits the pick-up and delivery data of one appointment, the row named by the global
 * linhaAgendamento. preenche splits the stored times and fee into small boxes, and salva checks
 * and joins them again before writing them in one call. Enter walks from box to box through
 * teclas, with a check of the address on the way to the fee. cancelaBusca writes nothing to the
 * row: it logs the request and hands the answer back through the global buscarPet.
 */
#include "grooming/Form9.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/GravaLog.h"
#include "core/staff/VerificaAcesso.h"
#include "grooming/AgendaRepository.h"
#include "grooming/AmountBoxes.h"
#include "grooming/AppointmentDetail.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace faunora {

namespace {

const QString kTituloForm9 = QStringLiteral("BUSCAR ANIMAL - INFORMAÇÕES");

// Blanks around the number are accepted, but an empty text is not a number. On failure the target
// is set to 0, so callers must look at the result and not at the value.
bool inteiro(const QString& texto, int* valor)
{
    bool ok = false;
    *valor = texto.trimmed().toInt(&ok);
    return ok;
}

// Used for the hour, minute and fee boxes. Focus selects the content, so typing replaces the old
// digits without deleting them first.
QLineEdit* caixaCurta(QWidget* pai, const QString& nome, int x, int y)
{
    QLineEdit* caixa = makeBox(pai, nome, 2);
    caixa->setAlignment(Qt::AlignCenter);
    caixa->setGeometry(x, y, 40, 26);
    selectAllOnFocus(caixa);
    return caixa;
}

} // namespace

// Both parts are padded to two digits because preenche cuts the stored text at fixed places, 0 and
// 3. The seconds are a constant 00.
QString horaDaBusca(const QString& hora, const QString& minuto)
{
    int h = 0, m = 0;
    if (!inteiro(hora, &h) || !inteiro(minuto, &m))
        return QString();
    return QStringLiteral("%1:%2:00").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

// Filled once here, so the boxes hold the row's data before the window is first activated.
Form9::Form9(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(kTituloForm9);
    buildControls();
    preenche();
}

// Creates the boxes and buttons and sets the limits on typing. Command1 is looked up by name in
// teclas, so the two must agree.
void Form9::buildControls()
{
    setFixedSize(460, 300);
    makeLabel(this, QStringLiteral("ENDEREÇO: "), QStringLiteral("Label1"))->setGeometry(12, 14, 90, 22);
    m_endereco = new QPlainTextEdit(this);
    m_endereco->setObjectName(QStringLiteral("Text1"));
    m_endereco->setGeometry(106, 12, 340, 80);
    // Tab leaves the address instead of being typed into it.
    m_endereco->setTabChangesFocus(true);
    setTypingLimit(m_endereco, 150);
    makeLabel(this, QStringLiteral("BUSCAR AS: "), QStringLiteral("Label2"))->setGeometry(12, 110, 120, 22);
    m_buscaHora = caixaCurta(this, QStringLiteral("Text2"), 136, 108);
    makeLabel(this, QStringLiteral(":"), QStringLiteral("Label3"))->setGeometry(180, 110, 8, 22);
    m_buscaMinuto = caixaCurta(this, QStringLiteral("Text3"), 190, 108);
    makeLabel(this, QStringLiteral("ENTREGAR AS: "), QStringLiteral("Label4"))->setGeometry(12, 146, 120, 22);
    m_levaHora = caixaCurta(this, QStringLiteral("Text4"), 136, 144);
    makeLabel(this, QStringLiteral(":"), QStringLiteral("Label5"))->setGeometry(180, 146, 8, 22);
    m_levaMinuto = caixaCurta(this, QStringLiteral("Text5"), 190, 144);
    makeLabel(this, QStringLiteral("VALOR:"), QStringLiteral("Label6"))->setGeometry(12, 182, 120, 22);
    m_valor = caixaCurta(this, QStringLiteral("Text6"), 136, 180);
    makeLabel(this, QStringLiteral(","), QStringLiteral("Label7"))->setGeometry(180, 182, 8, 22);
    m_centavos = caixaCurta(this, QStringLiteral("Text7"), 190, 180);
    // The cents cannot be typed or reached with the keyboard. They are displayed so that salva can
    // put them back with the whole units, and a fee with cents survives a save.
    m_centavos->setText(QStringLiteral("00"));
    m_centavos->setReadOnly(true);
    m_centavos->setFocusPolicy(Qt::NoFocus);

    QPushButton* salvar = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&SALVAR"));
    salvar->setGeometry(12, 240, 130, 40);
    connect(salvar, &QPushButton::clicked, this, &Form9::salva);
    QPushButton* cancelar = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Cancelar Busca"));
    cancelar->setGeometry(164, 240, 130, 40);
    connect(cancelar, &QPushButton::clicked, this, &Form9::cancelaBusca);
    QPushButton* voltar = makeButton(this, QStringLiteral("Command3"), QStringLiteral("&VOLTAR"));
    voltar->setGeometry(316, 240, 130, 40);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_endereco, m_buscaHora);
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
    m_endereco->setFocus();
}

bool Form9::event(QEvent* e)
{
    // Refilled whenever it becomes the active window again: unsaved edits give way to the row.
    if (e->type() == QEvent::WindowActivate)
        preenche();
    return QDialog::event(e);
}

// Loads the row into the boxes, replacing what was typed. Columns absent from the result come out
// as 00 for the times and a single blank for the address.
void Form9::preenche()
{
    const QVariantMap linha =
        lerAgendamento(linhaAgendamento, {QStringLiteral("STATUS"), QStringLiteral("BUSCAR_HORA"), QStringLiteral("LEVAR_HORA"),
                                          QStringLiteral("BUSCAR_VALOR"), QStringLiteral("BUSCAR_ENDERECO")});
    // From status 3 (Pronto) on, which takes in 4, 6 and 7, the times and the fee can be read but
    // not changed; the address stays editable. Nothing here unlocks the boxes again, so the lock
    // lasts as long as the window.
    if (linha.value(QStringLiteral("STATUS")).toInt() >= Pronto) {
        for (QLineEdit* caixa : {m_buscaHora, m_buscaMinuto, m_levaHora, m_levaMinuto, m_valor})
            caixa->setReadOnly(true);
    }
    const QString busca = linha.value(QStringLiteral("BUSCAR_HORA")).toString();
    const QString leva = linha.value(QStringLiteral("LEVAR_HORA")).toString();
    // For "08:05:00", start 0 gives "08" and start 3 gives "05"; an empty time shows as 00.
    auto parte = [](const QString& hora, int inicio) { return hora.isEmpty() ? QStringLiteral("00") : hora.mid(inicio, 2); };
    m_buscaHora->setText(parte(busca, 0));
    m_buscaMinuto->setText(parte(busca, 3));
    m_levaHora->setText(parte(leva, 0));
    m_levaMinuto->setText(parte(leva, 3));
    // A package's freight per visit may carry cents: the whole units go to the fee box and the cents
    // beside the comma; "12,5" in the box of two whole digits would stop every save as no number.
    const PartesDoValor taxa = partesDoValor(linha.value(QStringLiteral("BUSCAR_VALOR")).toDouble());
    m_valor->setText(taxa.inteiros);
    m_centavos->setText(taxa.centavos);
    const QVariant endereco = linha.value(QStringLiteral("BUSCAR_ENDERECO"));
    // The single blank stands for no address, and confereEndereco treats it the same as an empty
    // text.
    m_endereco->setPlainText(endereco.isNull() ? QStringLiteral(" ") : endereco.toString());
}

// Handles Enter from both the main keys and the keypad; other keys, and Enter on a button, are
// passed on by returning false.
bool Form9::teclas(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    QWidget* foco = focusWidget();
    // The address is last in this list and has no successor, so the bound below leaves it to its
    // own branch. Enter on the second minute box (index 3) moves to the address (index 4).
    const QList<QWidget*> ordem = {m_buscaHora, m_buscaMinuto, m_levaHora, m_levaMinuto, m_endereco};
    const int atual = ordem.indexOf(foco);
    if (atual >= 0 && atual < ordem.size() - 1) {
        ordem[atual + 1]->setFocus();
        // setPlainText leaves the cursor at the start, so it is moved for the user to go on typing
        // after the existing address.
        if (ordem[atual + 1] == m_endereco)
            m_endereco->moveCursor(QTextCursor::End);
        return true;
    }
    // Enter is taken here, so it checks the address and adds no line break to it.
    if (foco == m_endereco) {
        confereEndereco();
        return true;
    }
    if (foco == m_valor) {
        findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
        return true;
    }
    return false;
}

// Moves on to the fee when there is an address. Otherwise it warns, restores the blank placeholder
// and leaves the focus where it is.
void Form9::confereEndereco()
{
    const QString endereco = m_endereco->toPlainText();
    if (endereco.isEmpty() || endereco == QLatin1String(" ")) {
        MsgBox(QStringLiteral("Falta endereço para buscar o Pet"), vbOKOnly, QStringLiteral("Atenção"));
        m_endereco->setPlainText(QStringLiteral(" "));
        return;
    }
    m_valor->setFocus();
}

// Validates first and writes afterwards, so a refused entry leaves the row untouched and the
// window open.
void Form9::salva()
{
    const QString busca = horaDaBusca(m_buscaHora->text(), m_buscaMinuto->text());
    const QString leva = horaDaBusca(m_levaHora->text(), m_levaMinuto->text());
    int valor = 0;
    // An empty fee counts as 0. It needs its own test because inteiro rejects empty text; the time
    // boxes get no such allowance.
    const bool valorOk = m_valor->text().trimmed().isEmpty() || inteiro(m_valor->text(), &valor);
    // The times are stored as text and the fee as a number: what is no number is refused here.
    if (busca.isEmpty() || leva.isEmpty() || !valorOk) {
        MsgBox(QStringLiteral("Horário ou valor inválido: digite apenas números."), vbExclamation, QStringLiteral("Atenção"));
        return;
    }
    // The four columns go in one call. With 12 in the fee box and 50 in the cents, the two parts
    // are joined again before being turned into a number.
    const Gravacao feita = gravaAgendamento(
        linhaAgendamento, {{QStringLiteral("BUSCAR_HORA"), busca},
                           {QStringLiteral("LEVAR_HORA"), leva},
                           {QStringLiteral("BUSCAR_ENDERECO"), m_endereco->toPlainText()},
                           {QStringLiteral("BUSCAR_VALOR"),
                            numeroDaCaixa(valorDasPartes(QString::number(valor), m_centavos->text()))}});
    if (feita != Gravacao::Feita) {
        // Not the appointment this screen shows any more: the book closes it and shows itself anew.
        agendamentoPerdido(feita);
        reject();
        return;
    }
    accept();
}

// Access is asked first, but the row is read and the text built whatever the answer, because both
// the refusal and the cancelling are logged.
void Form9::cancelaBusca()
{
    const bool liberado = VerificaAcesso(16, this);
    const QVariantMap linha = lerAgendamento(
        linhaAgendamento, {QStringLiteral("NOME"), QStringLiteral("RACA"), QStringLiteral("DDD_FONE"), QStringLiteral("FONE"),
                           QStringLiteral("TIPO")});
    const QString memo = QStringLiteral("CANCELAR SERVICO DE LEVA E TRAZ. NOME:") + linha.value(QStringLiteral("NOME")).toString() +
                         QStringLiteral(" RAÇA:") + linha.value(QStringLiteral("RACA")).toString() + QStringLiteral(" FONE:") +
                         telefoneExibido(linha.value(QStringLiteral("DDD_FONE")), linha.value(QStringLiteral("FONE"))) +
                         QStringLiteral(" SERVICO: ") + linha.value(QStringLiteral("TIPO")).toString() +
                         QStringLiteral(" ENDERECO:") + m_endereco->toPlainText() + QStringLiteral(" INDICE:") +
                         QString::number(indiceAgendamento);
    const QString tela = objectName() + QStringLiteral(" - ") + kTituloForm9;
    // A refusal is shown and logged, and the window stays open with buscarPet unchanged.
    if (!liberado) {
        showAccessRefusal();
        GravaLog(memo, tela);
        return;
    }
    GravaLog(memo, tela);
    // The answer for the code that opened this window; it is set after the log call has returned
    // and before the dialog closes as accepted.
    buscarPet = QStringLiteral("N");
    accept();
}

} // namespace faunora
