#pragma once
// Shared by the start-up and store-menu tests: a small chain in the test database, probe screens
// that record how they were shown, and stand-ins for ending the run and starting programs.
#include "core/startup/EndRun.h"
#include "core/startup/ProgramStart.h"
#include "platform/ScreenRegistry.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace faunora::test {

// Stores A (1), B (2) and C (3), the head office W (99) and a store only the service list knows.
inline void seedChain()
{
    truncateTables({"faunoradb2.nomeLoja", "faunoradb2.versao", "faunoradb2.urlSMS", "faunoradb2.apiGoogleKey",
                    "faunoradb4.relacaoLojaServico"});
    execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) VALUES "
                 "(1, 1, 'CENTRO', 'LJ01 CENTRO', 'A'), (2, 2, 'JARDIM', 'LJ02 JARDIM', 'B'), "
                 "(3, 3, 'VILA NOVA', 'LJ03 VILA', 'C'), (99, 99, 'ESCRITORIO', 'MATRIZ', 'W')");
    execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, Ativo) VALUES "
                 "(1, 'CENTRO', 'LJ01 CENTRO', 1), (2, 'JARDIM', 'LJ02 JARDIM', 1), "
                 "(3, 'VILA NOVA', 'LJ03 VILA', 0), (7, 'SEM LETRA', 'LJ07 NOVA', 1), "
                 "(8, 'FECHADA', 'LJ08 FECHADA', -1), (99, 'ESCRITORIO', 'MATRIZ', 0)");
}

// Every show of a screen is recorded as "name" (modeless) or "name!" (modal). A modal screen is
// handed to `driveModal`, which must close it.
class ShowRecorder {
public:
    ShowRecorder()
    {
        setScreenShowHook([this](QWidget* screen, bool modal) {
            shows << screen->objectName() + (modal ? "!" : "");
            if (modal && driveModal) {
                driveModal(screen);
                return true;
            }
            if (!modal)
                modeless << screen;
            return !modal && !showModeless;
        });
    }
    ~ShowRecorder()
    {
        setScreenShowHook({});
        for (const QPointer<QWidget>& screen : modeless)
            delete screen.data();
    }
    QWidget* lastModeless() const { return modeless.isEmpty() ? nullptr : modeless.last().data(); }

    QStringList shows;
    std::function<void(QWidget*)> driveModal;
    bool showModeless = false; // false: modeless screens are recorded but not shown
    QList<QPointer<QWidget>> modeless;
};

// A plain screen standing in for another subsystem's.
inline void registerProbeScreen(const QString& name)
{
    registerScreen(name, [name](QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName(name);
        return w;
    });
}

class EndRunCatcher {
public:
    EndRunCatcher() { setEndRunHookForTests([] {}); }
    ~EndRunCatcher() { setEndRunHookForTests({}); }
    bool ended() const { return runEndRequested(); }
};

class ProgramStarts {
public:
    ProgramStarts()
    {
        setProgramStartHookForTests([this](const QString& program, const QStringList& args) {
            starts << QStringList{program} + args;
            return true;
        });
    }
    ~ProgramStarts() { setProgramStartHookForTests({}); }
    QList<QStringList> starts;
};

// A test over the small chain, with message boxes answered, shows of screens recorded and the end
// of the run caught.
class StoreChainTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        seedChain();
    }

    ScriptedUi ui;
    ShowRecorder recorder;
    EndRunCatcher endRun;
};

inline void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace faunora::test
