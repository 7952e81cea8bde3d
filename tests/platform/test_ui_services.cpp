/*
 * Checks the services through which application code talks to a person: message and input boxes,
 * screens opened by name, and the box shown when something fails. Calls to MsgBox and InputBox go
 * to a scripted responder where a test sets one up; otherwise a timer queued beforehand works the
 * real window once its event loop runs. The unattended flag, the log path in the environment, the
 * screen show hook and the registered screens outlive a single call, so tests that change the
 * first three put them back before they end. Failures that end the process are checked in child
 * processes, by exit code and by the text printed to standard error.
 */
#include "platform/Failure.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>
#include <cstdio>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

TEST(MsgBox, ScriptedAnswersReachTheCaller)
{
    // The script must exist before the first box is asked for. Answers are queued ahead and handed
    // out in order, message boxes and input boxes each from their own queue.
    ScriptedUi ui;
    ui.answerMsgBox(vbNo);
    ui.answerInputBox("1234");
    EXPECT_EQ(MsgBox("Deseja atualizar Agora?", vbYesNo, "Nova Versão"), vbNo);
    EXPECT_EQ(InputBox("Senha"), "1234");
    // Nothing left to answer: default buttons.
    EXPECT_EQ(MsgBox("x", vbYesNo + vbDefaultButton2), vbNo);
    // Without a default button flag the first button counts as the default, here OK.
    EXPECT_EQ(MsgBox("x", vbOKCancel), vbOK);
    // The message box answered by default is recorded like the scripted one, while the input box
    // is kept in a list of its own, hence three and not four.
    ASSERT_EQ(ui.msgBoxes().size(), 3);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Nova Versão");
    // The third call passed no title, so the application's name stands in for it.
    EXPECT_EQ(ui.msgBoxes()[2].title, "Faunora");
}

TEST(MsgBox, DefaultAnswers)
{
    // The flag picks the default by its position among the buttons shown: vbYesNoCancel with
    // vbDefaultButton3 gives the third, Cancel. When the flag points past the last button, as
    // vbOKOnly with vbDefaultButton3 does, the answer falls back to OK.
    struct Case { int buttons; int answer; } cases[] = {
        {vbOKOnly, vbOK}, {vbYesNo, vbYes}, {vbYesNo + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel}, {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbRetryCancel + vbCritical, vbRetry}, {vbOKOnly + vbDefaultButton3, vbOK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultAnswer(c.buttons), c.answer) << c.buttons;
}

TEST(MsgBox, RealBoxesSpeakPortuguese)
{
    const struct {
        int buttons;
        QStringList texts;
        QString defaultText;
    } cases[] = {
        {vbYesNo + vbQuestion, {"Sim", "Não"}, "Sim"},
        {vbYesNo + vbCritical + vbDefaultButton2, {"Sim", "Não"}, "Não"},
        {vbYesNoCancel, {"Sim", "Não", "Cancelar"}, "Sim"},
        {vbOKCancel + vbDefaultButton2, {"OK", "Cancelar"}, "Cancelar"},
        {vbOKOnly, {"OK"}, "OK"},
        {vbAbortRetryIgnore, {"Anular", "Repetir", "Ignorar"}, "Anular"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QMessageBox> box = makeMessageBox({"Confirma?", c.buttons, "Atenção"});
        QStringList texts;
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        // Qt orders the buttons by the conventions of the platform's style, so both lists are
        // sorted and only the set of texts is compared.
        std::sort(texts.begin(), texts.end());
        QStringList expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected) << c.buttons;
        EXPECT_EQ(box->defaultButton()->text(), c.defaultText) << c.buttons;
    }
    const std::unique_ptr<QInputDialog> input = makeInputDialog({"Digite o Codigo", "Pesquisa", "7"});
    EXPECT_EQ(input->okButtonText(), "OK");
    EXPECT_EQ(input->cancelButtonText(), "Cancelar");
    EXPECT_EQ(input->textValue(), "7");
    // This text belongs to Qt, not to the boxes above, so it comes out in Portuguese only if a
    // translation for Qt itself is installed in the application.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copiar") << "Qt's own texts too";
    EXPECT_EQ(QLocale().monthName(12), "dezembro") << "and its calendars";
}

// A list of hundreds of misfits never makes a box taller than the screen: the first lines, how many
// more, and the whole list in the details; a long text offered in an input box is shown whole.
TEST(MsgBox, RealBoxesStayWithinTheScreen)
{
    QStringList misfits;
    for (int i = 1; i <= 200; ++i)
        misfits << QStringLiteral("Linha %1: produto 7891000%2 sem preço").arg(i).arg(i, 6, 10, QChar('0'));
    const QString prompt = "Produtos não encontrados:\r\n" + misfits.join("\r\n");
    const std::unique_ptr<QMessageBox> box = makeMessageBox({prompt, vbOKOnly, "Preços"});
    // The box is shown before it is measured, because a window gets its final layout and size only
    // then.
    box->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box->height(), screen.height());
    EXPECT_TRUE(box->text().contains("Linha 1: produto 7891000000001 sem preço"));
    EXPECT_FALSE(box->text().contains("Linha 200:"));
    EXPECT_TRUE(box->text().contains(QRegularExpression("e mais \\d+ linhas")));
    EXPECT_TRUE(box->detailedText().contains("Linha 200: produto 7891000000200 sem preço"));
    const std::unique_ptr<QMessageBox> shortBox = makeMessageBox({"Confirma?", vbYesNo, "Atenção"});
    EXPECT_TRUE(shortBox->detailedText().isEmpty());

    // W is among the widest letters, so 120 of them make a text that can be wider than the screen.
    const QString description(120, 'W');
    const std::unique_ptr<QInputDialog> input = makeInputDialog({"Digite a descrição", "Alterar Descrição", description});
    input->show();
    auto* typed = input->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    // The field must hold the whole text or reach eight tenths of the screen's width, whichever is
    // less: on a screen 1000 pixels wide, a text of 1500 pixels asks for a field of at least 800.
    EXPECT_GE(typed->width(), std::min(typed->fontMetrics().horizontalAdvance(description), screen.width() * 8 / 10));
}

TEST(MsgBox, UnattendedRunsAnswerWithTheDefaultButton)
{
    // No responder is scripted here: the second button, Cancel, and the third argument of InputBox
    // come back without anyone answering.
    setUnattended(true);
    EXPECT_EQ(MsgBox("falhou", vbRetryCancel + vbDefaultButton2), vbCancel);
    EXPECT_EQ(InputBox("x", "t", "dflt"), "dflt");
    // The flag outlives the test, so it is cleared or later tests in the same process would run
    // unattended too.
    setUnattended(false);
}

// The one way an unattended run asks a person: inside the scope the box reaches whoever answers
// (here the scripted person), is marked as asked of a person, and the log keeps the answer; outside
// it the run still takes the default. A password typed there never reaches the log.
TEST(MsgBox, AnUnattendedRunAsksAPersonOnlyInsideTheScopeAndLogsTheAnswer)
{
    QTemporaryDir folder;
    const QString log = folder.filePath("run.log");
    // The log's path is handed over through the environment, so it is set before the first box and
    // removed again once the run is over.
    qputenv("FAUNORA_RUN_LOG", log.toUtf8());
    setUnattended(true);
    {
        ScriptedUi ui;
        ui.answerInputBox("3");
        ui.answerMsgBox(vbNo);
        ui.answerInputBox("segredo");
        {
            // The permission to ask lasts as long as this object: the closing brace of its block
            // ends it, which the check right after the block relies on.
            const AskPersonScope person;
            EXPECT_TRUE(isAskingPerson());
            EXPECT_EQ(InputBox("Numero do caixa", "Importação", "1"), "3");
            EXPECT_EQ(MsgBox("Finalizado?", vbYesNo), vbNo);
            EXPECT_EQ(InputBoxMasked("Senha", "Acesso"), "segredo");
        }
        EXPECT_FALSE(isAskingPerson());
        // Both scripted input answers are used up by now. The call is still recorded, as the third
        // input box, but with toPerson false.
        EXPECT_EQ(InputBox("Mes", "Rotina", "2024-03"), "2024-03") << "nobody asked: the default";
        ASSERT_EQ(ui.inputBoxes().size(), 3);
        EXPECT_TRUE(ui.inputBoxes()[0].toPerson);
        // value(0) yields a default-made entry when the list is empty, so a missing box fails the
        // check instead of stopping the program.
        EXPECT_TRUE(ui.msgBoxes().value(0).toPerson);
        EXPECT_FALSE(ui.inputBoxes()[2].toPerson);
    }
    setUnattended(false);
    qunsetenv("FAUNORA_RUN_LOG");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Importação] Numero do caixa -> respondido: 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Finalizado? -> respondido: Não")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Acesso] Senha -> respondido: (oculto)")) << text.toStdString();
    EXPECT_FALSE(text.contains("segredo"));
}

// With nobody scripted, the box inside the scope is a real one that waits for the person's keys.
TEST(MsgBox, ThePersonBoxOfAnUnattendedRunWaitsForTheTypedAnswer)
{
    setUnattended(true);
    // InputBox blocks until it is answered, so the typing is queued first and runs inside the
    // box's own event loop.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
                QLineEdit* box = d->findChild<QLineEdit*>();
                // The box opens with the default 1 in it. Selecting it lets the typed 7 replace
                // it; otherwise the answer would hold both digits.
                box->selectAll();
                QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
                QApplication::sendEvent(box, &seven);
                for (QPushButton* button : d->findChildren<QPushButton*>())
                    if (button->text() == "OK")
                        pressAndReleaseOn(button);
            }
    });
    QString answer;
    {
        const AskPersonScope person;
        answer = InputBox("Numero do caixa", "Importação", "1");
    }
    setUnattended(false);
    EXPECT_EQ(answer, "7");
}

namespace {
class Probe : public QDialog {
public:
    // The object name is what the show hook below writes down to tell which screen was opened.
    explicit Probe(QWidget* parent) : QDialog(parent) { setObjectName("Probe"); }
};
} // namespace

TEST(ScreenRegistry, OpensByNameAndUnknownScreensOpenNothing)
{
    registerScreen("Probe", [](QWidget* p) { return new Probe(p); });
    // Names are matched without regard to case: the screen registered as Probe is also found as
    // PROBE here and as probe further down.
    EXPECT_TRUE(screenExists("PROBE"));
    EXPECT_EQ(openScreenModal("NaoExiste"), -1);
    EXPECT_EQ(openScreenModeless("NaoExiste"), nullptr);

    QStringList shown;
    // The hook stands in for showing the window. It sets the dialog's result itself, so
    // openScreenModal returns Accepted with nobody there to close the dialog.
    setScreenShowHook([&](QWidget* w, bool modal) {
        shown << w->objectName() + (modal ? ":modal" : ":modeless");
        if (auto* d = qobject_cast<QDialog*>(w))
            d->setResult(QDialog::Accepted);
        return true;
    });
    EXPECT_EQ(openScreenModal("probe"), int(QDialog::Accepted));
    QWidget* w = openScreenModeless("Probe");
    ASSERT_NE(w, nullptr);
    // A screen opened modeless is handed to the caller, who deletes it here.
    delete w;
    // The hook holds a reference to the local list, so it must be gone before this test returns.
    setScreenShowHook(nullptr);
    EXPECT_EQ(shown, QStringList({"Probe:modal", "Probe:modeless"}));
}

TEST(ScreenRegistry, RealModalDialogReturnsItsResult)
{
    // The name may already be registered by the test above when both run in one process;
    // registering it again is allowed.
    registerScreen("Probe", [](QWidget* p) { return new Probe(p); });
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->done(7);
    });
    EXPECT_EQ(openScreenModal("Probe"), 7);
}

TEST(ScreenRegistry, APlainWidgetShownModallyWaitsUntilHiddenAndCanBeShownAgain)
{
    QWidget screen;
    for (int round = 0; round < 2; ++round) {
        // The screen is also the timer's context object, so the callback is dropped if the screen
        // is destroyed first. Hiding it is what ends the wait, and a widget that is no dialog has
        // no result to give, hence 0.
        QTimer::singleShot(0, &screen, [&] { screen.hide(); });
        EXPECT_EQ(showModal(&screen), 0);
        EXPECT_FALSE(screen.isVisible());
    }
    // Shown and hidden outside a modal wait: nothing of the earlier waits is left to react.
    screen.show();
    screen.hide();

    auto* closing = new QWidget;
    // Closing this widget also deletes it, so showModal has to return properly although its screen
    // is going away, and the test must not delete it again.
    closing->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, closing, [closing] { closing->close(); });
    EXPECT_EQ(showModal(closing), 0);
}

namespace {
// Stands for any event handler with a bug or a failed query: a User event makes it throw from
// inside Qt's event delivery, and other events are handled as usual.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Tabela versao vazia");
        return QObject::event(e);
    }
};

// Writes every box to standard error, where the dying child's output is checked.
struct BoxPrinter : UiResponder {
    // Answering at once keeps the failing child process from waiting on a real window.
    int msgBox(const MsgBoxCall& c) override
    {
        std::fprintf(stderr, "box[%s]: %s\n", qPrintable(c.title), qPrintable(c.prompt));
        return vbOK;
    }
    QString inputBox(const InputBoxCall&) override { return {}; }
};
} // namespace

// In an unattended run a failure no handler caught ends the run, its text in the log; in an attended
// run after start-up it ends only the action (platform/Outage.h).
TEST(Failure, UnhandledFailureInAHandlerEndsAnUnattendedRunWithItsTextShown)
{
    // The statement runs in a child process, so the responder and the flag set there do not reach
    // other tests. Reaching _exit(0) would mean that the run went on after the failure; exit code
    // 1 shows that it was ended.
    EXPECT_EXIT(
        {
            BoxPrinter boxes;
            setUiResponder(&boxes);
            setUnattended(true);
            Throwing target;
            QEvent e(QEvent::User);
            QCoreApplication::sendEvent(&target, &e);
            _exit(0);
        },
        ::testing::ExitedWithCode(1), "box\\[Erro\\]: Tabela versao vazia");
    // Here the flag stays off: sendEvent returns, _exit(0) is reached, and the box carries a
    // general text instead of the exception's own.
    EXPECT_EXIT(
        {
            BoxPrinter boxes;
            setUiResponder(&boxes);
            Throwing target;
            QEvent e(QEvent::User);
            QCoreApplication::sendEvent(&target, &e);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "box\\[Operação não concluída\\]: A operação não pôde ser concluída.");
}

TEST(Failure, RunGuardedShowsTheTextInAMessageBox)
{
    // The run is attended, yet a failure that leaves runGuarded ends the process with code 1 and
    // shows the exception's own text, unlike the event handler above.
    EXPECT_EXIT(
        {
            BoxPrinter boxes;
            setUiResponder(&boxes);
            runGuarded([] { throw std::runtime_error("Sem conexão"); });
            _exit(0);
        },
        ::testing::ExitedWithCode(1), "box\\[Erro\\]: Sem conexão");
}
