#pragma once
// What the chain tests share: the demo chain (central rows once per suite, and a program folder of
// the test's own laid out with the demo's files and local rows), a run's command line with the store
// context start-up reads for it, and the registered screens opened by name and driven as staff drive
// them, their boxes answered by `ui`.
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "core/startup/Main.h"
#include "core/startup/ModeTable.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/DemoChain.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace faunora {
void registerAllScreens();
}

namespace faunora::test {

// A file or folder of the demo chain (db/demo/<relative>).
QString demoPath(const QString& relative);
// The ERP's and a till's FoxPro tables of the demo (superdb, PDVARQ) written into the program folder
// `folder` as scripts/run writes them; false when the demo's writer failed.
bool writeDemoFoxProTables(const QString& folder);

class ChainTest : public DemoChainSuite<CoreDbTest> {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        if (!demoLoaded())
            GTEST_SKIP() << "the demo chain could not be loaded";
        registerAllScreens();
        // What scripts/run puts into the program folder: the demo files and the local files' rows.
        ASSERT_EQ(QProcess::execute("cp", {"-r", demoPath("files") + "/.", home.path()}), 0);
        for (const QString& seed : QDir(demoPath("local")).entryList({"*.sql"}, QDir::Files))
            TempProgramFolder::loadDemoRows(QFileInfo(seed).completeBaseName());
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        // The screens that pick their own connections (the clinic's) read them from the settings.
        qputenv("FAUNORA_CNSTRING_PRODUTOS", testCnStringProdutos().toUtf8());
        qputenv("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes().toUtf8());
        setEndRunHookForTests([] {});
    }
    void TearDown() override
    {
        setFileChooser({});
        setScreenShowHook(nullptr);
        resetClockForTests();
        setUnattended(false);
        setCommandForTests(QString());
        setEndRunHookForTests({});
        qunsetenv("FAUNORA_RUN_LOG");
        qunsetenv("FAUNORA_CNSTRING_PRODUTOS");
        qunsetenv("FAUNORA_CNSTRING_CLIENTES");
        CoreDbTest::TearDown();
    }

    // The run of `command` ("AX": store A, the invoice check): its command line, whether it is
    // unattended, and the store context start-up reads for it.
    static void startRun(const QString& command)
    {
        setCommandForTests(command);
        setUnattended(isUnattendedCommand(command));
        readStartupContext(command);
    }

    QString runLog() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    TempProgramFolder home;
    ScriptedUi ui;
};

// A registered screen made by name as start-up or a menu makes it, shown and exposed; deleted with
// the test unless it closed itself.
class OpenScreen {
public:
    explicit OpenScreen(const QString& name) : m_screen(createScreen(name))
    {
        EXPECT_NE(m_screen, nullptr) << qPrintable(name);
        if (!m_screen)
            return;
        m_screen->show();
        QApplication::setActiveWindow(m_screen);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_screen.data())) << qPrintable(name);
    }
    ~OpenScreen() { delete m_screen.data(); }
    OpenScreen(const OpenScreen&) = delete;
    OpenScreen& operator=(const OpenScreen&) = delete;

    QWidget* get() const { return m_screen; }
    template <typename T = QWidget>
    T* control(const QString& name) const { return child<T>(m_screen, name); }
    void click(const QString& name) const { clickAt(control(name)); }

private:
    QPointer<QWidget> m_screen;
};

// A key pressed where the window keeps its focus (the window itself when nothing in it has had it).
inline void pressKeyIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused ? focused : window, key, modifiers);
}

// A person's click on the entry of a list whose text is `text` (its first 50 characters, trimmed:
// some lists pad their entries); false when the list has none.
inline bool clickEntry(QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().left(50).trimmed() != text)
            continue;
        list->scrollToItem(list->item(i));
        const QRect r = list->visualItemRect(list->item(i));
        clickAt(list->viewport(), QPoint(r.left() + 8, r.center().y()));
        return true;
    }
    return false;
}

// The text a grid view shows in a cell.
inline QString shownText(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

} // namespace faunora::test

#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QTimer>
#include <functional>

namespace faunora::test {

// What a person does in each modal window of a chain, by window name, as the window shows: each
// showing of a name takes the next act given for it, which runs inside the window's own event loop
// (and may open further windows, answered the same way). A window no act was given for, or one still
// open `giveUpMs` after its act, is a failure and is closed, so a chain never waits for ever.
class ModalActs {
public:
    explicit ModalActs(int giveUpMs = 30000) : m_giveUpMs(giveUpMs)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_context, [this] { poll(); });
        m_poll.start(10);
    }
    ModalActs(const ModalActs&) = delete;
    ModalActs& operator=(const ModalActs&) = delete;

    ModalActs& on(const QString& name, std::function<void(QWidget*)> act)
    {
        m_acts[name] << std::move(act);
        return *this;
    }
    // The windows shown so far, in order.
    const QStringList& shown() const { return m_shown; }

private:
    void poll()
    {
        m_seen.removeIf([](const QPointer<QWidget>& seen) { return seen.isNull(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_seen.contains(modal))
            return;
        m_seen << modal;
        const QString name = modal->objectName();
        m_shown << name;
        QList<std::function<void(QWidget*)>>& acts = m_acts[name];
        std::function<void(QWidget*)> act = acts.isEmpty() ? nullptr : acts.takeFirst();
        const QPointer<QWidget> window = modal;
        // Out of the poll's own tick, so that the poll goes on inside the windows the act opens.
        QTimer::singleShot(0, &m_context, [this, window, name, act] {
            if (!window)
                return;
            if (act)
                act(window);
            else
                ADD_FAILURE() << "nothing to do in " << qPrintable(name);
            QTimer::singleShot(act ? m_giveUpMs : 0, &m_context, [window, name] {
                if (!window || !window->isVisible())
                    return;
                ADD_FAILURE() << qPrintable(name) << " stayed open";
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    dialog->done(QDialog::Rejected);
                else
                    window->close();
            });
        });
    }

    int m_giveUpMs;
    QObject m_context; // the pending acts go with the script
    QTimer m_poll;
    QMap<QString, QList<std::function<void(QWidget*)>>> m_acts;
    QList<QPointer<QWidget>> m_seen;
    QStringList m_shown;
};

// The password prompt answered with `password`, typed into its box and sent with Enter.
inline void typePassword(QWidget* prompt, const QString& password)
{
    auto* box = focusedIn<QLineEdit>(prompt);
    typeKeys(box, password);
    pressEnter(box);
}

} // namespace faunora::test
