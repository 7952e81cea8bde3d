/*
 * Runs one mail from filled-in fields to a closed window, driven by two timers. The constructor
 * builds the widgets, loads them and starts Timer1, whose timeout takes the same path as the Send
 * button. From then on the widgets hold the message: cmdSend_Click reads them back, so edits made
 * before the send count. Each attempt leaves its result in m_outcome, and m_sendSettled blocks
 * another send once the mail went or may have gone. Timer2 then closes the window, and
 * showMailWindow gives the outcome to its caller.
 */
#include "core/messaging/EnviaEmailChamada.h"

#include "core/ProcessContext.h"
#include "platform/PressGuard.h"
#include "platform/ScreenRegistry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace faunora {

namespace {

// The hand-over replaces five values of the built-in account; server, port, login, sender address
// and SSL stay the account's. Parametro is read while the window is constructed, so it must be
// filled before that.
MailFields fieldsFromHandOver()
{
    MailFields fields = builtInMailAccount();
    fields.to = Parametro[0].toString();
    fields.subject = Parametro[1].toString();
    fields.message = Parametro[2].toString();
    fields.attachment = Parametro[3].toString();
    fields.fromName = Parametro[4].toString();
    return fields;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

EnviaEmailChamada::EnviaEmailChamada(QWidget* parent)
    : EnviaEmailChamada(QStringLiteral("EnviaEmailChamada"), fieldsFromHandOver(), parent)
{
}

// The order matters: setFields writes through pointers that build creates, and Timer1 exists only
// after build. The timeout needs a running event loop, so nothing is sent while a derived
// constructor is still at work.
EnviaEmailChamada::EnviaEmailChamada(const QString& windowName, const MailFields& fields, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(windowName);
    setWindowTitle(QStringLiteral("Enviando Email..."));
    build();
    setFields(fields);
    Timer1->start();
}

void EnviaEmailChamada::build()
{
    Frame2 = new QGroupBox(QStringLiteral("Body"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* body = new QFormLayout(Frame2);
    txtTo = lineEdit("txtTo", Frame2);
    txtSubject = lineEdit("txtSubject", Frame2);
    txtMsg = new QPlainTextEdit(Frame2);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtAttach = lineEdit("txtAttach", Frame2);
    txtFromName = lineEdit("txtFromName", Frame2);
    txtFromEmail = lineEdit("txtFromEmail", Frame2);
    body->addRow(QStringLiteral("To"), txtTo);
    body->addRow(QStringLiteral("Subject"), txtSubject);
    body->addRow(QStringLiteral("Message"), txtMsg);
    body->addRow(QStringLiteral("Attachement"), txtAttach);
    body->addRow(QStringLiteral("From Name"), txtFromName);
    body->addRow(QStringLiteral("From Email"), txtFromEmail);

    Frame1 = new QGroupBox(QStringLiteral("SMTP Settings"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* smtp = new QFormLayout(Frame1);
    txtServer = lineEdit("txtServer", Frame1);
    txtPort = lineEdit("txtPort", Frame1);
    txtUsername = lineEdit("txtUsername", Frame1);
    txtPassword = lineEdit("txtPassword", Frame1);
    txtPassword->setEchoMode(QLineEdit::Password); // the account's password is never shown
    chkSSL = new QCheckBox(QStringLiteral("Req. SSL"), Frame1);
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    smtp->addRow(QStringLiteral("Server"), txtServer);
    smtp->addRow(QStringLiteral("Port"), txtPort);
    smtp->addRow(QStringLiteral("Username"), txtUsername);
    smtp->addRow(QStringLiteral("Password"), txtPassword);
    smtp->addRow(chkSSL);

    cmdSend = new QPushButton(QStringLiteral("&Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    Label2 = new QLabel(QStringLiteral("Status"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addWidget(cmdSend);
    layout->addWidget(Label2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(cmdSend, &QPushButton::clicked, this, &EnviaEmailChamada::cmdSend_Click);
    connect(Timer1, &QTimer::timeout, this, &EnviaEmailChamada::Timer1_Timer);
    // Closing through accept says nothing about success: a refused mail ends here too. Callers
    // must read outcome(), not the dialog's result code.
    connect(Timer2, &QTimer::timeout, this, &QDialog::accept);
}

void EnviaEmailChamada::setFields(const MailFields& f)
{
    txtTo->setText(f.to);
    txtSubject->setText(f.subject);
    txtMsg->setPlainText(f.message);
    txtAttach->setText(f.attachment);
    txtFromName->setText(f.fromName);
    txtFromEmail->setText(f.fromEmail);
    txtServer->setText(f.server);
    txtPort->setText(f.port);
    txtUsername->setText(f.username);
    txtPassword->setText(f.password);
    chkSSL->setChecked(f.ssl);
}

// Counterpart of setFields: a value has to appear in both, or what was loaded is lost before the
// send. A MailFields member without a widget here would go out with its default.
MailFields EnviaEmailChamada::fields() const
{
    MailFields f;
    f.to = txtTo->text();
    f.subject = txtSubject->text();
    f.message = txtMsg->toPlainText();
    f.attachment = txtAttach->text();
    f.fromName = txtFromName->text();
    f.fromEmail = txtFromEmail->text();
    f.server = txtServer->text();
    f.port = txtPort->text();
    f.username = txtUsername->text();
    f.password = txtPassword->text();
    f.ssl = chkSSL->isChecked();
    return f;
}

void EnviaEmailChamada::Timer1_Timer()
{
    Timer1->stop();
    cmdSend_Click();
}

void EnviaEmailChamada::cmdSend_Click()
{
    Timer1->stop(); // a send by hand before the window's own one second is the window's send
    if (m_sendSettled)
        return; // sent, or it may have gone: this window never sends it again
    const MailFields current = fields();
    // Nothing has been sent at this point, so m_sendSettled stays false. In an ordinary attended
    // window no timer is started here either: it stays open for the person to fill the field in
    // and press Send.
    if (!mailFieldsComplete(current)) {
        Label2->setText(QString::fromLatin1(kMailFieldsRequired));
        m_outcome = SendResult::failure(QString::fromLatin1(kMailFieldsRequired));
        if (mailRunIsUnattended()) {
            reject(); // nobody is there to fill the field in
        } else if (m_closeWhenIncomplete) {
            Timer2->start(); // as after a failed send: the outcome says why
        }
        return;
    }
    Timer2->stop(); // a send again after a refusal: its own outcome decides when the window closes
    // Lives until the function returns, so it covers the whole send as well as the status change
    // after it.
    PressGuard press({Frame1, Frame2, cmdSend});
    Label2->setText(QStringLiteral("Sending..."));
    // setText merely schedules a redraw; repaint draws the label at once, before the send begins.
    Label2->repaint();
    // Sends the same copy that was checked for completeness, not a second reading of the widgets.
    m_outcome = sendMailFields(current);
    Label2->setText(m_outcome.ok ? QStringLiteral("Message sent!") : m_outcome.reason);
    // Only a refusal (the server surely has nothing) may be tried again, by a press made after it shows.
    m_sendSettled = m_outcome.ok || m_outcome.uncertain;
    if (m_sendSettled)
        press.keepOff(cmdSend);
    // An unattended failure closes at once, since nobody would read the status or press Send
    // again. An unattended success still closes through Timer2.
    if (!m_outcome.ok && mailRunIsUnattended()) {
        reject();
        return;
    }
    // Gives one second to read the status or, after a refusal, to press Send again. With a send
    // that takes three seconds, a window opened at 0 s sends at 1 s, shows the result at 4 s and
    // closes at about 5 s.
    Timer2->start();
}

// The window stays the caller's and must outlive the call, as its outcome is read after it closes.
// Closed before any attempt, it still reports the failure that m_outcome starts with.
SendResult showMailWindow(EnviaEmailChamada& window)
{
    // On this path window.outcome() keeps its initial text; just the returned value names the
    // blank fields.
    if (mailRunIsUnattended() && !mailFieldsComplete(window.fields()))
        return SendResult::failure(QString::fromLatin1(kMailFieldsRequired)); // nobody would fill it in
    showModal(&window);
    return window.outcome();
}

} // namespace faunora
