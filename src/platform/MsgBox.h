#pragma once
// Message boxes and input boxes, with the buttons, icons and answers the screens were written for.
// Every box goes through these two functions, so tests can answer them (UiResponder) and unattended
// runs never wait for a person.
#include <QString>
#include <functional>
#include <memory>

class QInputDialog;
class QMessageBox;

namespace faunora {

enum VbMsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    vbApplicationModal = 0, vbSystemModal = 4096,
};

enum VbMsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgBoxCall {
    QString prompt;
    int buttons = vbOKOnly;
    QString title;
    bool toPerson = false; // asked inside an AskPersonScope
};

struct InputBoxCall {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false; // a password: shown as "*" while typed, never logged
    bool toPerson = false; // asked inside an AskPersonScope
};

// Answers boxes in place of a person (tests, and the unattended runs).
class UiResponder {
public:
    virtual ~UiResponder() = default;
    virtual int msgBox(const MsgBoxCall& call) = 0;
    // Returns the typed text; an empty text means Cancel, as in the original.
    virtual QString inputBox(const InputBoxCall& call) = 0;
};

int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// A notice that does not wait for its OK: the caller (a timer's tick) goes on, and the screen's timers
// with it. `closed` runs when the notice is closed (at once where a responder or the run log takes it).
void MsgBoxNotice(const QString& prompt, int buttons, const QString& title,
                  const std::function<void()>& closed = {});
// Boxes for a touch screen (the kiosk): large text and buttons a finger can hit.
void setTouchScreenBoxes(bool touch);
// Whether boxes are for a touch screen: a customer reads them.
bool touchScreenBoxes();
// An input box for a password: what is typed shows as "*".
QString InputBoxMasked(const QString& prompt, const QString& title = QString());

// The real boxes, before they are shown: the buttons say "Sim", "Não", "OK", "Cancelar", ...
std::unique_ptr<QMessageBox> makeMessageBox(const MsgBoxCall& call);
std::unique_ptr<QInputDialog> makeInputDialog(const InputBoxCall& call);
// Brazilian Portuguese for what Qt itself shows: its texts, and month and day names through the default
// locale (called by the application object).
void installPortugueseTexts();

// The answer a box gives when nobody is there to press a button: its default button.
int defaultAnswer(int buttons);

// nullptr restores the real boxes. The responder is not owned.
void setUiResponder(UiResponder* responder);
UiResponder* uiResponder();

// Unattended runs (batch modes, automatic reports): boxes are written to the run log and answered
// with their default button.
void setUnattended(bool unattended);
bool isUnattended();

// The one way for an unattended run to ask a person (the till number of a till import the scheduler
// started, the month of a rebuild asked for on the command line, the count of a map export): while
// a scope lives, boxes are shown and wait for an answer as in an attended run, and in an unattended
// run each is written to the run log with the answer it got. Every box asked inside the scope is
// marked `toPerson`, so a responder (tests) sees which ones were.
//     { const AskPersonScope person; caixa = InputBox(...); }
class AskPersonScope {
public:
    AskPersonScope();
    ~AskPersonScope();
    AskPersonScope(const AskPersonScope&) = delete;
    AskPersonScope& operator=(const AskPersonScope&) = delete;
};
bool isAskingPerson();

// The run log of unattended runs: standard error, and FAUNORA_RUN_LOG when set (a line that does not
// get its turn at that file within a short wait, another instance holding it, goes to the standard
// error alone).
void writeRunLog(const QString& line);

} // namespace faunora
