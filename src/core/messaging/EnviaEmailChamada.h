#pragma once
// The mail window "Enviando Email...": takes the message from the hand-over area, sends it by itself
// one second after opening, shows the outcome in its status line and closes one second later (a key
// typed while the send waits, Esc too, and the close box pressed meanwhile never close it before:
// platform/PressGuard.h).
// One window, one mail: once a send has started (by the window or by Send) no press sends it again,
// but after a refusal, a press made once the refusal shows (platform/PressGuard.h).
// Sibling mail windows of other subsystems reuse it with their own name and field values.
#include "core/messaging/Mail.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace faunora {

class EnviaEmailChamada : public QDialog {
    Q_OBJECT
public:
    // Fields from Parametro(0) to (4) and the store mail account.
    explicit EnviaEmailChamada(QWidget* parent = nullptr);

    // Whether the message was handed to the server; a failure until a send succeeds.
    const SendResult& outcome() const { return m_outcome; }
    MailFields fields() const;

protected:
    // For the sibling mail windows: their window name and the values they load.
    EnviaEmailChamada(const QString& windowName, const MailFields& fields, QWidget* parent);
    // For a window that nobody can see or fill in (a sibling shown as a bare title bar): with a blank
    // field the window closes on Timer2, as after a failed send, and its outcome says why.
    void closeWhenFieldsIncomplete() { m_closeWhenIncomplete = true; }

private:
    void build();
    void setFields(const MailFields& fields);
    void cmdSend_Click();
    void Timer1_Timer();

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtTo = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtMsg = nullptr;
    QLineEdit* txtAttach = nullptr;
    QLineEdit* txtFromName = nullptr;
    QLineEdit* txtFromEmail = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkSSL = nullptr;
    QPushButton* cmdSend = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    SendResult m_outcome = SendResult::failure(QStringLiteral("Mensagem não enviada"));
    bool m_closeWhenIncomplete = false;
    bool m_sendSettled = false; // the message went, or may have: Send stays off
};

// Shows a mail window modally, as EnviaEmail does, and returns whether it handed its message to the
// server. In an unattended run a window with a blank field (the attachment apart) is not shown:
// nobody would fill it in.
SendResult showMailWindow(EnviaEmailChamada& window);

} // namespace faunora
