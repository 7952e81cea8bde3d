#include "platform/MsgBox.h"

#include "platform/FileWrite.h"
#include "platform/RunTimeLimit.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTranslator>
#include <atomic>
#include <cstdio>

namespace faunora {

namespace {

UiResponder* g_responder = nullptr;
bool g_unattended = false;
bool g_touchScreen = false;
int g_personScopes = 0;

const QString kDefaultTitle = QStringLiteral("Faunora");

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons speak the system's language, whatever the machine's.
QString buttonText(int answer)
{
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Cancelar");
    case vbAbort: return QStringLiteral("Anular");
    case vbRetry: return QStringLiteral("Repetir");
    case vbIgnore: return QStringLiteral("Ignorar");
    case vbYes: return QStringLiteral("Sim");
    default: return QStringLiteral("Não");
    }
}

QList<ButtonSpec> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int defaultIndex(int style, int count)
{
    const int index = (style & 0x300) >> 8;
    return index < count ? index : 0;
}

QRect availableScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A prompt of more lines than the screen holds (a list of refused rows) shows its first lines and
// how many follow; the whole text goes to the box's details, which scroll. The box never grows
// past the screen.
void fitToScreen(QMessageBox* box, const QString& prompt)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = prompt.split(lineBreak);
    const QFontMetrics metrics(box->font());
    constexpr int kRoomForTheRest = 220; // title, icon, buttons and margins
    const int fitting = std::max(5, (availableScreen().height() - kRoomForTheRest) / metrics.lineSpacing());
    if (lines.size() <= fitting)
        return;
    const int shown = fitting - 2;
    box->setText(lines.mid(0, shown).join(u'\n') + QStringLiteral("\n\n... e mais %1 linhas (veja os detalhes).")
                                                      .arg(lines.size() - shown));
    box->setDetailedText(lines.join(u'\n'));
}

int showRealMsgBox(const MsgBoxCall& call)
{
    const std::unique_ptr<QMessageBox> box = makeMessageBox(call);
    box->exec();
    const auto clicked = box->standardButton(box->clickedButton());
    const QList<ButtonSpec> specs = buttonsOf(call.buttons);
    for (const ButtonSpec& s : specs)
        if (s.button == clicked)
            return s.answer;
    // Closing the box answers Cancel where there is one, else the only button.
    for (const ButtonSpec& s : specs)
        if (s.answer == vbCancel)
            return vbCancel;
    return specs.size() == 1 ? specs[0].answer : defaultAnswer(call.buttons);
}

// A finger's size: the text read from a step away, the buttons hit without aiming.
constexpr int kTouchPointSize = 20;
constexpr QSize kTouchButton(160, 64);

void makeTouchable(QWidget* box)
{
    QFont font = box->font();
    font.setPointSize(kTouchPointSize);
    box->setFont(font);
    for (QPushButton* button : box->findChildren<QPushButton*>())
        button->setMinimumSize(kTouchButton);
}

} // namespace

void setTouchScreenBoxes(bool touch) { g_touchScreen = touch; }
bool touchScreenBoxes() { return g_touchScreen; }

std::unique_ptr<QMessageBox> makeMessageBox(const MsgBoxCall& call)
{
    auto box = std::make_unique<QMessageBox>(iconOf(call.buttons), call.title, call.prompt);
    const QList<ButtonSpec> specs = buttonsOf(call.buttons);
    for (const ButtonSpec& s : specs)
        box->addButton(s.button)->setText(buttonText(s.answer));
    box->setDefaultButton(specs[defaultIndex(call.buttons, specs.size())].button);
    if (call.buttons & vbSystemModal)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (g_touchScreen)
        makeTouchable(box.get());
    fitToScreen(box.get(), call.prompt);
    return box;
}

std::unique_ptr<QInputDialog> makeInputDialog(const InputBoxCall& call)
{
    auto dialog = std::make_unique<QInputDialog>();
    dialog->setWindowTitle(call.title);
    dialog->setLabelText(call.prompt);
    dialog->setTextEchoMode(call.masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setTextValue(call.defaultText);
    dialog->setOkButtonText(buttonText(vbOK));
    dialog->setCancelButtonText(buttonText(vbCancel));
    // The text offered is shown whole (a description of 120 characters being corrected), within the
    // screen.
    if (auto* box = dialog->findChild<QLineEdit*>()) {
        const int offered = box->fontMetrics().horizontalAdvance(call.defaultText) + 2 * box->fontMetrics().averageCharWidth();
        box->setMinimumWidth(std::min(offered, availableScreen().width() * 8 / 10));
    }
    if (g_touchScreen)
        makeTouchable(dialog.get());
    return dialog;
}

void installPortugueseTexts()
{
    // Qt's own words (month and day names of a calendar) and texts (a box's context menu, the
    // standard dialogs) in Brazilian Portuguese as well.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

int defaultAnswer(int buttons)
{
    const QList<ButtonSpec> specs = buttonsOf(buttons);
    return specs[defaultIndex(buttons, specs.size())].answer;
}

namespace {

bool canShowBoxes() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
// Nobody is there to answer: the box goes to the run log and takes its default.
bool answeredByDefault(bool toPerson) { return (g_unattended && !toPerson) || !canShowBoxes(); }
QString oneLine(QString text) { return text.replace(u'\n', u' ').replace(u'\r', u' '); }
// A box shown to a person inside an unattended run leaves its answer in the log.
bool logsTheAnswer(bool toPerson) { return g_unattended && toPerson; }

QString askInputBox(const InputBoxCall& call)
{
    QString answer;
    if (g_responder) {
        answer = g_responder->inputBox(call);
    } else if (answeredByDefault(call.toPerson)) {
        writeRunLog(QStringLiteral("[%1] %2 -> %3").arg(call.title, oneLine(call.prompt), call.defaultText));
        return call.defaultText;
    } else {
        const std::unique_ptr<QInputDialog> dialog = makeInputDialog(call);
        answer = dialog->exec() == QDialog::Accepted ? dialog->textValue() : QString();
    }
    if (logsTheAnswer(call.toPerson))
        writeRunLog(QStringLiteral("[%1] %2 -> respondido: %3")
                        .arg(call.title, oneLine(call.prompt),
                             call.masked ? QStringLiteral("(oculto)") : answer.isEmpty() ? QStringLiteral("(Cancelar)") : answer));
    return answer;
}

} // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    const MsgBoxCall call{prompt, buttons, title.isEmpty() ? kDefaultTitle : title, g_personScopes > 0};
    int answer = 0;
    if (g_responder) {
        answer = g_responder->msgBox(call);
    } else if (answeredByDefault(call.toPerson)) {
        writeRunLog(QStringLiteral("[%1] %2").arg(call.title, oneLine(prompt)));
        return defaultAnswer(buttons);
    } else {
        answer = showRealMsgBox(call);
    }
    if (logsTheAnswer(call.toPerson))
        writeRunLog(QStringLiteral("[%1] %2 -> respondido: %3").arg(call.title, oneLine(prompt), buttonText(answer)));
    return answer;
}

void MsgBoxNotice(const QString& prompt, int buttons, const QString& title, const std::function<void()>& closed)
{
    const MsgBoxCall call{prompt, buttons, title.isEmpty() ? kDefaultTitle : title, false};
    if (g_responder || answeredByDefault(false)) {
        if (g_responder)
            g_responder->msgBox(call);
        else
            writeRunLog(QStringLiteral("[%1] %2").arg(call.title, oneLine(prompt)));
        if (closed)
            closed();
        return;
    }
    QMessageBox* box = makeMessageBox(call).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    if (closed)
        QObject::connect(box, &QObject::destroyed, closed);
    box->show();
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return askInputBox(InputBoxCall{prompt, title.isEmpty() ? kDefaultTitle : title, defaultText, false, g_personScopes > 0});
}

QString InputBoxMasked(const QString& prompt, const QString& title)
{
    return askInputBox(InputBoxCall{prompt, title.isEmpty() ? kDefaultTitle : title, QString(), true, g_personScopes > 0});
}

// Waiting for a person's answer is no work of the run: its time limits stand still meanwhile.
AskPersonScope::AskPersonScope()
{
    ++g_personScopes;
    holdTimeLimits();
}
AskPersonScope::~AskPersonScope()
{
    releaseTimeLimits();
    --g_personScopes;
}
bool isAskingPerson() { return g_personScopes > 0; }

void setUiResponder(UiResponder* responder) { g_responder = responder; }
UiResponder* uiResponder() { return g_responder; }
void setUnattended(bool unattended) { g_unattended = unattended; }
bool isUnattended() { return g_unattended; }

void writeRunLog(const QString& line)
{
    const QString stamped = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + line;
    std::fprintf(stderr, "%s\n", stamped.toLocal8Bit().constData());
    const QString path = setting(QStringLiteral("RUN_LOG"));
    if (path.isEmpty())
        return;
    // A line the disk cut short is taken back, and one that did not get its turn at the file (another
    // instance holds it) is not written there; either way the line went to the standard error. After
    // such a line the next ones try for their turn without waiting, until one is in again: a holder
    // that stopped costs the run one wait, not one a line.
    static std::atomic<bool> lastFailed{false};
    lastFailed = !appendToFile(path, (stamped + u'\n').toUtf8(), nullptr, lastFailed ? 0 : kAppendWaitMs);
}

} // namespace faunora
