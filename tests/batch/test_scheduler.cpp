// The task scheduler: the kind of a slot's text and when it is due, the window driven as staff use
// it (its clock at the ten-minute marks, the "EXE" buttons, the pause on the clock), the connector
// loops against a real database with a stand-in connector that clears waiting rows, and a scheduler
// that goes on past a failed slot while a wedged one ends it.
#include "batch/ConnectorRuns.h"
#include "batch/ControleConector.h"
#include "batch/Firebird.h"
#include "batch/LegendaDoProgresso.h"
#include "batch/TaskSchedule.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/startup/BatchTasks.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "platform/RunTimeLimit.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace faunora {
void registerScreens_batch();
}

using namespace faunora;
using namespace faunora::test;

TEST(SchedulerRules, TheKindOfATaskText)
{
    const struct { const char* texto; TipoTarefa tipo; } cases[] = {
        {"6", TipoTarefa::Subtarefa},
        {"7 qualquer coisa PRODUTO", TipoTarefa::Subtarefa},
        {"conector.exe PRODUTO PRECO", TipoTarefa::ConectorProdutos},
        {"conector.exe produtos", TipoTarefa::ConectorProdutos},
        {"conector.exe Precos", TipoTarefa::ConectorPrecos},
        {"backup.sh", TipoTarefa::Comando},
        {" 6", TipoTarefa::Comando},
        {"", TipoTarefa::Vazia},
        {"   ", TipoTarefa::Vazia},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tipoDaTarefa(c.texto), c.tipo) << c.texto;
}

TEST(SchedulerRules, WhenASlotIsDue)
{
    const struct { const char* horarios; const char* hora; bool devida; } cases[] = {
        {"0:00", "08:10:00", true},
        {"0:00", "17:43:12", true}, // "Executar Todos Agora" away from a mark
        {"08:00:00;13:30:00", "08:00:00", true},
        {"08:00:00;13:30:00", "13:30:00", true},
        {"08:00:00;13:30:00", "13:00:00", false},
        {"8:00:00", "08:00:00", false},  // written without its leading zero
        {"18:00:00", "08:00:00", false},
        {"", "08:00:00", false},         // only by its button
        {" 0:00", "08:00:00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotNaHora(c.horarios, c.hora), c.devida) << c.horarios << " at " << c.hora;
    for (const char* hora : {"08:00:00", "08:10:00", "23:50:00"})
        EXPECT_TRUE(ehMarcaDoRelogio(hora)) << hora;
    for (const char* hora : {"08:05:00", "08:10:01", "08:00:10"})
        EXPECT_FALSE(ehMarcaDoRelogio(hora)) << hora;
}

TEST(SchedulerRules, ACommandIsSplitAsACommandLineNotByAShell)
{
    EXPECT_EQ(partesDoComando(R"("/opt/meu conector/con" PRODUTOS "a b";rm -rf x)"),
              QStringList({"/opt/meu conector/con", "PRODUTOS", "a b;rm", "-rf", "x"}));
}

namespace {

void clica(QWidget* w, QEvent::Type tipo = QEvent::MouseButtonPress)
{
    const QPointF centro = QRectF(w->rect()).center();
    if (tipo == QEvent::MouseButtonDblClick) {
        QMouseEvent duplo(tipo, centro, w->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &duplo);
        return;
    }
    pressAndReleaseOn(w);
}

class SchedulerWindow : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.agendadorTarefa"});
        execProdutos("INSERT INTO agendadorTarefa (idAgendadorTarefa, URL, Horarios) VALUES"
                     " (0, '5', '0:00'), (1, '', '0:00'), (2, '7 respostas', '08:00:00;13:30:00'), (3, '3', '8:00:00'),"
                     " (4, '2', '08:05:00'), (5, '8', NULL), (14, '1', '0:00'), (15, '9', '0:00'), (6, NULL, '0:00')");
        registerScreens_batch();
        // The batch window is seen, not shown: which digit it would run.
        setScreenShowHook([this](QWidget* w, bool modal) {
            if (w->objectName() != QLatin1String("Firebird"))
                return false;
            runs << Parametro[0].toString() + (modal ? "" : " modeless");
            return true;
        });
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        resetClockForTests();
    }
    // One tick of the clock at that time of a day.
    void tick(ControleConector& w, const QTime& at)
    {
        setClockForTests(QDateTime(QDate(2024, 3, 5), at));
        w.Timer1_Timer();
    }
    QStringList runs;
};

} // namespace

TEST_F(SchedulerWindow, TheSlotsOfTheTableFillTheBoxes)
{
    ControleConector w;
    EXPECT_EQ(w.windowTitle(), "ControleConector");
    EXPECT_EQ(child<QLineEdit>(&w, "txt_URL(2)")->text(), "7 respostas");
    EXPECT_EQ(child<QLineEdit>(&w, "txt_hora(2)")->text(), "08:00:00;13:30:00");
    EXPECT_EQ(child<QLineEdit>(&w, "txt_hora(5)")->text(), "");
    EXPECT_EQ(child<QLineEdit>(&w, "txt_URL(14)")->text(), "1");
    EXPECT_EQ(child<QLabel>(&w, "lbl_Hora")->text(), "HH:MM:SS");
    EXPECT_EQ(child<QPushButton>(&w, "cmd_Executa(99)")->text(), "Executar Todos Agora");
    QTimer* clock = child<QTimer>(&w, "Timer1");
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 500);
}

// The scheduler that cannot read its slots ends its start with the step and the server's text.
TEST_F(SchedulerWindow, ASlotTableThatCannotBeReadIsNamedInTheFailure)
{
    execProdutos("RENAME TABLE agendadorTarefa TO agendadorTarefaFora");
    try {
        ControleConector w;
        ADD_FAILURE() << "the scheduler opens";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith("Agendador, leitura das tarefas: ")) << e.what();
        EXPECT_TRUE(e.text().contains("agendadorTarefa")) << e.what();
    }
    execProdutos("RENAME TABLE agendadorTarefaFora TO agendadorTarefa");
}

TEST_F(SchedulerWindow, EachMarkRunsItsDueSlotsOnceInSlotOrder)
{
    ControleConector w;
    tick(w, QTime(7, 59, 59));
    EXPECT_EQ(child<QLabel>(&w, "lbl_Hora")->text(), "07:59:59");
    EXPECT_TRUE(runs.isEmpty());
    tick(w, QTime(8, 0, 0));
    EXPECT_EQ(runs, QStringList({"5", "7", "1"})) << "slots 0, 2 and 14";
    tick(w, QTime(8, 0, 0)); // the second tick within the same second
    tick(w, QTime(8, 5, 0));
    EXPECT_EQ(runs.size(), 3);
    tick(w, QTime(13, 30, 0));
    EXPECT_EQ(runs, QStringList({"5", "7", "1", "5", "7", "1"}));
    EXPECT_EQ(Parametro[0], QVariant(0)) << "back to the number 0 after every run";
    EXPECT_TRUE(child<QTimer>(&w, "Timer1")->isActive());
}

TEST_F(SchedulerWindow, ButtonsRunTheirSlotAndTheClockPausesByDoubleClick)
{
    ControleConector w;
    w.show();
    tick(w, QTime(9, 17, 42));
    QTimer* clock = child<QTimer>(&w, "Timer1");
    clica(child<QLabel>(&w, "lbl_Hora"), QEvent::MouseButtonDblClick);
    EXPECT_FALSE(clock->isActive()) << "paused";
    clica(child<QPushButton>(&w, "cmd_Executa(3)")); // no times needed for its button
    EXPECT_EQ(runs, QStringList({"3"}));
    EXPECT_TRUE(clock->isActive()) << "a run by hand starts the clock again";
    clica(child<QLabel>(&w, "lbl_Hora"), QEvent::MouseButtonDblClick);
    clica(child<QLabel>(&w, "lbl_Hora"), QEvent::MouseButtonDblClick);
    EXPECT_TRUE(clock->isActive()) << "resumed";

    runs.clear();
    clica(child<QPushButton>(&w, "cmd_Executa(99)")); // away from a mark: the "0:00" slots
    EXPECT_EQ(runs, QStringList({"5", "1"}));

    runs.clear();
    QLineEdit* texto = child<QLineEdit>(&w, "txt_URL(5)");
    texto->setFocus();
    texto->selectAll();
    QKeyEvent quatro(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    QApplication::sendEvent(texto, &quatro);
    clica(child<QPushButton>(&w, "cmd_Executa(5)"));
    EXPECT_EQ(runs, QStringList({"4"})) << "what is typed in a box counts at once";
}

// Under the scheduler a central server out of reach stops only the run of the slot that meets it:
// each due slot is tried, the outage is logged for each and noticed once, the clock goes on, and the
// next mark runs normally once the server answers.
TEST_F(SchedulerWindow, AnOutageStopsOnlyTheSlotItMeetsAndIsNoticedOnce)
{
    TempProgramFolder home;
    qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
    setCommandForTests("AC");
    setUnattended(true);
    ScriptedUi ui;
    setScreenShowHook([this](QWidget* w, bool) {
        auto* lote = dynamic_cast<Firebird*>(w);
        if (!lote)
            return false;
        runs << Parametro[0].toString();
        lote->Timer1_Timer(); // its run, at once
        return true;
    });
    const QString clientes = CnStringClientes;
    CnStringClientes = QStringLiteral("Server=localhost;Socket=%1/nenhum.sock;Database=faunoradb4;User=root;Option=3;")
                           .arg(home.path()); // the shop mails of every run meet the outage
    ControleConector w;
    tick(w, QTime(8, 0, 0));
    EXPECT_EQ(runs, QStringList({"5", "7", "1"}));
    EXPECT_EQ(ui.msgBoxes().size(), 1) << "one notice for the outage";
    QFile log(home.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("tentativa sem resposta do servidor central"), 3);
    EXPECT_TRUE(child<QTimer>(&w, "Timer1")->isActive());

    CnStringClientes = clientes; // the server answers again
    runs.clear();
    tick(w, QTime(8, 10, 0));
    EXPECT_EQ(runs, QStringList({"5", "1"}));
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    setUnattended(false);
    setCommandForTests(QString());
    qunsetenv("FAUNORA_RUN_LOG");
}

namespace {

// A stand-in for the ERP connector: it notes each run and, when asked to, marks one waiting row of
// its table synchronised, as the connector does.
const char* const kConector = R"(#!/bin/sh
echo "$1" >> "$(dirname "$0")/runs.txt"
[ "$3" = limpa ] || exit 0
exec mariadb --no-defaults --protocol=socket --socket="$2" -uroot faunoradb2 -e "UPDATE $1 SET DataModificacao = DataModificacao, DataSincronia = DataModificacao + INTERVAL 1 SECOND WHERE DataModificacao >= DataSincronia LIMIT 1"
)";

class ConnectorLoops : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.Precos"});
        ASSERT_TRUE(QDir(home.path()).mkpath("pasta do conector"));
        QFile script(home.filePath("pasta do conector/conector.sh"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kConector);
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        socket = testCnStringProdutos().section("Socket=", 1).section(u';', 0, 0);
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        setProgramFolderForTests(home.path());
    }
    void TearDown() override
    {
        for (const char* n : {"FAUNORA_RUN_LOG", "FAUNORA_CONNECTOR_MAX_PASSES", "FAUNORA_CONNECTOR_MAX_MINUTES"})
            qunsetenv(n);
        setProgramFolderForTests(QString());
    }
    QString comando(const QString& tabela, const QString& modo = "limpa") const
    {
        return QStringLiteral("\"%1\" %2 %3 %4").arg(home.filePath("pasta do conector/conector.sh"), tabela, socket, modo);
    }
    static void produtos(int quantos, const QString& sincronia = "2000-01-01")
    {
        static int codigo = 0;
        for (int i = 0; i < quantos; ++i)
            execProdutos("INSERT INTO produtos (codigo, descr, DataSincronia) VALUES (?, 'P', ?)", {++codigo, sincronia});
    }
    static void preco(const QString& inicio, const QString& sincronia = "2000-01-01")
    {
        execProdutos("INSERT INTO Precos (CodigoProduto, InicioVigencia, Preco, DataModificacao, DataSincronia)"
                     " VALUES (1, ?, 9.9, NOW(), ?)", {inicio, sincronia});
    }
    int runsNoted() const { return int(fileContents(home.filePath("pasta do conector/runs.txt")).count('\n')); }
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    TempProgramFolder home;
    QString socket;
};

} // namespace

TEST_F(ConnectorLoops, TheProductConnectorRunsWhileRowsWait)
{
    EXPECT_EQ(executaConectorProdutos(comando("produtos")), 0) << "nothing waits: no run";
    produtos(3);
    produtos(2, "2099-01-01"); // already synchronised
    EXPECT_EQ(executaConectorProdutos(comando("produtos")), 3);
    EXPECT_EQ(runsNoted(), 3);
    EXPECT_EQ(ProdutosPendentes(), std::optional<qint64>(0));
    EXPECT_TRUE(log().contains("Comando terminou (status 0)")) << log().toStdString();
}

TEST_F(ConnectorLoops, ThePriceConnectorWaitsForTheProductsAndMovesPastStartsToToday)
{
    const QString ontem = Hoje().addDays(-1).toString(Qt::ISODate);
    preco(ontem);
    preco(Hoje().addDays(5).toString(Qt::ISODate));
    preco(ontem, "2099-01-01"); // synchronised: its date stays
    produtos(1);
    EXPECT_EQ(executaConectorPrecos(comando("Precos")), 0);
    EXPECT_EQ(runsNoted(), 0) << "idle while products wait";
    EXPECT_TRUE(log().contains("Conector de preços espera: 1 produtos pendentes.")) << log().toStdString();

    execProdutos("UPDATE produtos SET DataModificacao = DataModificacao, DataSincronia = '2099-01-01'");
    EXPECT_EQ(executaConectorPrecos(comando("Precos")), 2);
    EXPECT_EQ(rowsProdutos("SELECT InicioVigencia FROM Precos ORDER BY idPrecos"),
              QStringList({Hoje().toString(Qt::ISODate), Hoje().addDays(5).toString(Qt::ISODate), ontem}));
}

TEST_F(ConnectorLoops, ALoopEndsLoggedAtItsBoundWhenTheCountFailsOrTheProgramIsMissing)
{
    produtos(5);
    qputenv("FAUNORA_CONNECTOR_MAX_PASSES", "3");
    EXPECT_EQ(executaConectorProdutos(comando("produtos", "nada")), 3) << "a connector that clears nothing";
    EXPECT_TRUE(log().contains("Conector de produtos: limite de 3 passagens atingido com 5 pendentes")) << log().toStdString();

    qputenv("FAUNORA_CONNECTOR_MAX_PASSES", "x"); // not a number: the default
    qputenv("FAUNORA_CONNECTOR_MAX_MINUTES", "0");
    EXPECT_EQ(executaConectorProdutos(comando("produtos", "nada")), 1);
    EXPECT_TRUE(log().contains("limite de 0 minutos")) << log().toStdString();

    EXPECT_EQ(executaConectorProdutos(QStringLiteral("\"%1/nao existe\" PRODUTOS").arg(home.path())), 0);
    EXPECT_TRUE(log().contains("Comando não pôde ser iniciado")) << log().toStdString();

    CnStringProdutos = QStringLiteral("Server=localhost;Socket=%1/nenhum.sock;Database=faunoradb2;User=root;Option=3;")
                           .arg(home.path()); // the server out of reach
    EXPECT_EQ(executaConectorProdutos(comando("produtos")), 0);
    EXPECT_EQ(executaConectorPrecos(comando("Precos")), 0);
    EXPECT_TRUE(log().contains("Contagem de produtos pendentes falhou")) << log().toStdString();
    EXPECT_EQ(runsNoted(), 4);
}

namespace {

// The scheduler as it runs on the central computer: unattended, each digit slot in the real batch
// window shown modally, which runs one second after it loads and closes.
class SchedulerGoesOn : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.agendadorTarefa", "faunoradb4.eCommerceOpa"});
        registerScreens_batch();
        registerBatchTask("7", [this](QWidget* janela) { tarefa(janela); });
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        setCommandForTests("AC");
        setUnattended(true);
    }
    void TearDown() override
    {
        registerBatchTask("7", {});
        setTimeLimitEndForTests({});
        setUnattended(false);
        setCommandForTests(QString());
        resetClockForTests();
        for (const char* n : {"FAUNORA_RUN_LOG", "FAUNORA_RUN_TIME_LIMIT_MIN"})
            qunsetenv(n);
    }
    static void slot(int numero, const QString& tarefa, const QString& horarios)
    {
        execProdutos("INSERT INTO agendadorTarefa (idAgendadorTarefa, URL, Horarios) VALUES (?, ?, ?)", {numero, tarefa, horarios});
    }
    static void tick(ControleConector& w, const QTime& at)
    {
        setClockForTests(QDateTime(QDate(2024, 3, 5), at));
        w.Timer1_Timer();
    }
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    TempProgramFolder home;
    std::function<void(QWidget*)> tarefa = [this](QWidget*) { ran << "7"; };
    QStringList ran;
};

} // namespace

// With the shop mails' table missing every batch slot fails at its first step: the slot is logged
// with the step and the server's text, the next slot of the mark runs, and so does the next mark.
TEST_F(SchedulerGoesOn, ASlotWhoseTaskFailsIsLoggedAndTheNextSlotsAndMarksRun)
{
    const QString feito = home.filePath("slot1.txt");
    slot(0, "7", "20:00:00;20:10:00");
    slot(1, QStringLiteral("sh -c \"echo feito >> '%1'\"").arg(feito), "20:00:00");
    execClientes("RENAME TABLE eCommerceOpa TO eCommerceOpaFora");
    ControleConector w;
    tick(w, QTime(20, 0, 0));
    execClientes("RENAME TABLE eCommerceOpaFora TO eCommerceOpa");

    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(log().contains("[Erro] Agendador, slot 0: Lote, emails do e-commerce: O banco central n\xc3\xa3o tem a tabela "
                               "faunoradb4.eCommerceOpa"))
        << log().toStdString();
    EXPECT_EQ(fileContents(feito), "feito\n") << "the next slot of the mark";
    EXPECT_TRUE(child<QTimer>(&w, "Timer1")->isActive());

    tick(w, QTime(20, 10, 0));
    EXPECT_EQ(ran, QStringList{"7"}) << "the next mark";
    EXPECT_TRUE(log().contains("Lote: tarefa 7 concluída")) << log().toStdString();
    EXPECT_EQ(log().count("[Erro]"), 1) << log().toStdString();
}

namespace {

// The salesperson report of slot "9", failing in its own automatic run once its window shows.
class FailingSalesReport : public QDialog {
public:
    explicit FailingSalesReport(QWidget* parent) : QDialog(parent)
    {
        setObjectName("MetaAcompanhamento");
        QTimer::singleShot(0, this, [] { throw DbError("Table 'faunoradb2.metasVendedor' doesn't exist"); });
    }
};

} // namespace

// A window the task shows that fails in its own event handler fails the slot, not the scheduler: the
// windows of the task close, the slot is logged with its step and the next slot runs.
TEST_F(SchedulerGoesOn, AFailureInAWindowTheTaskShowsIsTheSlotsToo)
{
    registerScreen("MetaAcompanhamento", [](QWidget* parent) { return new FailingSalesReport(parent); });
    slot(0, "9", "20:00:00");
    slot(1, "7", "20:00:00");
    ControleConector w;
    tick(w, QTime(20, 0, 0));
    registerScreen("MetaAcompanhamento", [](QWidget*) -> QWidget* { return nullptr; });

    EXPECT_EQ(ran, QStringList{"7"});
    EXPECT_TRUE(log().contains("[Erro] Agendador, slot 0: Lote, tarefa 9 (acompanhamento de metas): Table "
                               "'faunoradb2.metasVendedor' doesn't exist"))
        << log().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(child<QTimer>(&w, "Timer1")->isActive());
}

// A task wedged past the run's time limit ends the scheduler (here the test's stand-in for the end of
// the process), the run log naming the slot, the batch step and what its caption last said.
TEST_F(SchedulerGoesOn, ATaskPastItsTimeLimitEndsTheSchedulerNamingItsStep)
{
    qputenv("FAUNORA_RUN_TIME_LIMIT_MIN", "0.05"); // 3 s: the window waits one of them
    std::atomic<bool> ended{false};
    setTimeLimitEndForTests([&ended] { ended = true; });
    tarefa = [&ended](QWidget* janela) {
        mostraNaLegenda(janela, QStringLiteral("cliente 42"));
        for (int i = 0; i < 1000 && !ended; ++i) // a call that does not return
            QThread::msleep(10);
    };
    slot(3, "7", "");
    ControleConector w;
    w.show();
    clica(child<QPushButton>(&w, "cmd_Executa(3)"));

    EXPECT_TRUE(ended);
    EXPECT_TRUE(log().contains("[Erro] Agendador, slot 3: Lote, tarefa 7 (respostas de SMS) (em \"cliente 42\"): "
                               "tempo limite de 0.05 min esgotado; a execução termina (status 124)."))
        << log().toStdString();
}
