// A drag pulled out of a text box through its edge ends at its drop, with the real pointer on a display
// of the test's own: pressed on a selection just inside the edge of the box's text area and pulled out
// through it while still short of the distance that starts a drag (a multi-line box's auto-scroll then
// runs), so that the drag starts outside the box; carried on and released where no window takes it.
// After the drop no drag goes on with no button held: keys reach the window, and a click selects or
// places the cursor where it lands and moves no text; while it ran, the box asked for no other drag,
// and none is left. In every kind of box the program shows: the clinic's documents, the multi-line
// boxes of a client, a read-only view and a line box.
#include "ClinicTestSupport.h"

#include "clinic/ClinicTextEdit.h"
#include "support/Pictures.h"
#include "support/ProgramPeer.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

// A place of the display where no window is: a drop there is taken by nobody.
const QPoint kNowhere(2390, 1390);
// Each box is pulled out of twice: the second drag starts from a box that a drag has already left.
constexpr int kPulls = 2;
const std::string kExam = "Otite externa\nLimpeza e gotas";

class DragOutOfABox : public ClinicPetDocumentTest {
protected:
    void SetUp() override
    {
        ClinicPetDocumentTest::SetUp();
        if (!display.error().isEmpty())
            GTEST_SKIP() << display.error().toStdString();
        addVet(1, "GERAL", "g1", &kEveryClinicRight);
        exec("CADASTRO_97", "UPDATE CADASTRO_CLIENTE SET CL_ENDER = 'RUA DAS ACACIAS, 45', CL_BAIRRO = 'CENTRO' WHERE CL_CODIGO = 1");
        addHistory(5, "2024-03-01", "10:00", "GERAL", "Otite externa, retorno em 10 dias");
        ClinicTextEdit editor(nullptr, "rtxt_Exames");
        editor.insertPlainText(QString::fromStdString(kExam));
        saveExamDocument(5, editor.rtf());
        program = std::make_unique<ProgramPeer>(display.name(), folder.path());
        program->ask("set Parametro 0 5");
        program->ask("set Acesso 5 DRA HELENA SOUZA");
        program->ask("set Acesso 6 CRMV-SP 12345");
        program->ask("open Vet_Geral 0 0");
    }

    // The selection of `box` pulled up out of its text area, then carried to a place where nothing
    // takes it and released there: pressed at `pressed` (by default on the top of its first
    // character), the pointer goes straight up out through the edge of the text area, short of the
    // distance that starts a drag; then on, up first (the drag starts there, away from the box), across
    // and down, so it never comes back over the box: down in steps for `carryMs` (at once by default).
    // Returns once the drag has ended and a moment has passed; `carried` gets what the program did
    // meanwhile.
    struct Carried {
        qint64 processorMs = 0; // its processor time while the pointer carried the drag
        qint64 ms = 0;          // how long that was
        std::string cursor;     // what its pointer showed then
    };
    void pullOut(const QString& box, std::optional<QPoint> pressed = {}, int carryMs = 0, Carried* carried = nullptr)
    {
        if (!pressed)
            pressed = program->where(box, "top") + QPoint(0, 2);
        const QPoint out(pressed->x(), program->where(box, "edge").y() - 2);
        ASSERT_LE((*pressed - out).manhattanLength(), QApplication::startDragDistance()) << "out of the box before the drag starts";
        display.press(*pressed);
        display.move(out);
        QThread::msleep(150); // the box's auto-scroll ticks while the pointer is out
        const QPoint started = out - QPoint(0, 14);
        display.move(started);
        const QPoint across(kNowhere.x(), started.y());
        display.move(across);
        const qint64 processorBefore = program->processorMilliseconds();
        QElapsedTimer carrying;
        carrying.start();
        for (qint64 now = carrying.elapsed(); now < carryMs; now = carrying.elapsed())
            display.move(across + (kNowhere - across) * double(now) / carryMs);
        display.move(kNowhere);
        if (carried)
            *carried = {program->processorMilliseconds() - processorBefore, carrying.elapsed(),
                         program->ask("dragcursor").value("cursor").toString().toStdString()};
        display.release();
        program->askUntil("dragcursor", [](const QJsonObject& a) { return a.value("cursor") == QLatin1String("none"); }, 3000);
        QThread::msleep(400);
    }
    // No drag goes on: the pointer shows none; none was asked for while one ran (Qt refuses such a
    // drag, and left each with the selection's data), and no drag object is left.
    void expectNoDrag()
    {
        EXPECT_EQ(program->ask("dragcursor").value("cursor").toString().toStdString(), "none") << "a drag went on after the drop";
        const QJsonObject drags = program->ask("drags");
        EXPECT_EQ(drags.value("refused").toInt(), 0) << "drags asked for while one ran";
        EXPECT_EQ(drags.value("alive").toInt(), 0) << "drags kept after they ended";
    }
    // A person's click at `at`, as the display hands it over.
    void click(QPoint at)
    {
        display.press(at);
        display.release();
        QThread::msleep(200);
        program->catchUp();
    }
    // REX's exam, opened beside the clinic's main screen.
    void openExam()
    {
        program->ask("open Vet_Exames 1300 0");
        ASSERT_EQ(program->askUntil("text rtxt_Exames", [](const QJsonObject& a) { return a.value("ok").toBool(); })
                      .value("text")
                      .toString()
                      .toStdString(),
                  kExam);
    }
    std::string textOf(const QString& box) { return program->ask("text " + box).value("text").toString().toStdString(); }

    VirtualDisplay display;
    std::unique_ptr<ProgramPeer> program;
};

// `AJ`, client CARLA changed ("Alterar"): "ACACIAS" of her address (the "Ender:" box, 34 pixels of
// text area) and her district (a line box) pulled out through the top of their boxes and dropped where
// nothing takes them; then a click on "Obs" and typing there. Each drag ends at its drop, the click
// only puts the cursor in "Obs", the keys arrive there, and "Salvar" stores the address as it was.
TEST_F(DragOutOfABox, TheAddressStaysWhereItWasAndObsTakesTheClickAndTheKeys)
{
    program->ask("click cmd_CL_ALTERAR");
    program->ask("type Senha g1");
    program->ask("keys Senha Return");
    ASSERT_TRUE(program->askUntil("text txt_CL(12)", [](const QJsonObject& a) { return a.value("ok").toBool(); }).value("ok").toBool());
    const struct {
        const char* what;
        const char* box;
        const char* keys; // the selection, made once the box has the focus (which selects its whole text)
    } boxes[] = {
        {"the address", "txt_CL(12)", "ctrl+Home ctrl+Right ctrl+Right shift+Right shift+Right shift+Right shift+Right shift+Right "
                                      "shift+Right shift+Right"},
        {"the district", "txt_CL(13)", "ctrl+a"},
    };
    std::string typed;
    for (const auto& b : boxes)
        for (int pull = 1; pull <= kPulls; ++pull) {
            SCOPED_TRACE(QString("%1, pull %2").arg(b.what).arg(pull).toStdString());
            program->ask(QString("keys %1 End").arg(b.box));
            program->ask(QString("keys %1 %2").arg(b.box, b.keys));
            if (pull == 1 && b.box == QLatin1String("txt_CL(12)")) {
                EXPECT_EQ(program->ask("text txt_CL(12)").value("selected").toString().toStdString(), "ACACIAS");
            }
            ASSERT_NO_FATAL_FAILURE(pullOut(b.box));
            expectNoDrag();
            click(program->where("txt_CL(20)", "center"));
            expectNoDrag();
            EXPECT_EQ(textOf("txt_CL(12)"), "RUA DAS ACACIAS, 45");
            EXPECT_EQ(textOf("txt_CL(13)"), "CENTRO");
            EXPECT_EQ(textOf("txt_CL(20)"), typed) << "the click moved no text";
            const std::string key = std::to_string(pull);
            program->ask(QString::fromStdString("type focus " + key));
            typed += key;
            const auto arrived = [&](const QJsonObject& a) { return a.value("text").toString().toStdString() == typed; };
            EXPECT_EQ(program->askUntil("text txt_CL(20)", arrived, 3000).value("text").toString().toStdString(), typed)
                << "the keys reach the box clicked";
        }
    click(program->where("cmd_CL_SALVAR", "center"));
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT CL_ENDER || '|' || CL_BAIRRO || '|' || CL_OBS FROM CADASTRO_CLIENTE WHERE CL_CODIGO = 1")
                  .toString()
                  .toStdString(),
              "RUA DAS ACACIAS, 45|CENTRO|" + typed);
    EXPECT_TRUE(program->messages().isEmpty()) << program->messages().join(" | ").toStdString();
}

// REX's exam: its first line pulled up out of the box and dropped where nothing takes it. The drag
// ends at its drop: a click at the end of the exam puts the cursor there and moves nothing, and a
// click on FECHAR closes the exam.
TEST_F(DragOutOfABox, TheExamsFirstLineStaysWhereItWasAndFecharCloses)
{
    ASSERT_NO_FATAL_FAILURE(openExam());
    for (int pull = 1; pull <= kPulls; ++pull) {
        SCOPED_TRACE(QString("pull %1").arg(pull).toStdString());
        program->ask("keys rtxt_Exames ctrl+Home shift+End");
        ASSERT_NO_FATAL_FAILURE(pullOut("rtxt_Exames"));
        expectNoDrag();
        click(program->where("rtxt_Exames", "end"));
        expectNoDrag();
        EXPECT_EQ(textOf("rtxt_Exames"), kExam) << "the click moved nothing";
    }
    click(program->where("Vet_Exames/cmd_FINALIZAR", "center"));
    EXPECT_FALSE(program->askUntil("text rtxt_Exames", [](const QJsonObject& a) { return !a.value("ok").toBool(); }, 5000)
                     .value("ok")
                     .toBool())
        << "FECHAR closed the exam";
    EXPECT_TRUE(program->messages().isEmpty()) << program->messages().join(" | ").toStdString();
}

// The first line of the clinic main screen's "Histórico Clínico" (a read-only view, selected with a
// sweep of the mouse) pulled up out of the box and dropped where nothing takes it, REX's exam open
// beside it. The drag ends at its drop: a click in the exam puts nothing of the history there.
TEST_F(DragOutOfABox, TheHistoryGoesNowhereAfterItsDrop)
{
    ASSERT_NO_FATAL_FAILURE(openExam());
    const std::string history = textOf("txt_HISTORICO");
    ASSERT_NE(history.find("Otite externa"), std::string::npos) << history;
    for (int pull = 1; pull <= kPulls; ++pull) {
        SCOPED_TRACE(QString("pull %1").arg(pull).toStdString());
        const QPoint start = program->where("txt_HISTORICO", "start");
        display.press(start);
        display.move(start + QPoint(60, 0));
        display.move(start + QPoint(120, 0));
        display.release();
        ASSERT_FALSE(program->ask("text txt_HISTORICO").value("selected").toString().isEmpty());
        ASSERT_NO_FATAL_FAILURE(pullOut("txt_HISTORICO"));
        expectNoDrag();
        click(program->where("rtxt_Exames", "end"));
        expectNoDrag();
        EXPECT_EQ(textOf("rtxt_Exames"), kExam) << "nothing of the history went into the exam";
        EXPECT_EQ(textOf("txt_HISTORICO"), history);
    }
}

// Selecting with the mouse still scrolls: in a long exam scrolled to its end, pressed after the last
// line and pulled up out of the box with the button held, the exam scrolls up as the selection grows,
// to its first line; let go, the selection stays and no drag starts.
TEST_F(DragOutOfABox, ASelectionPulledOutWithTheButtonHeldStillScrolls)
{
    ClinicTextEdit editor(nullptr, "rtxt_Exames");
    for (int line = 1; line <= 80; ++line)
        editor.insertPlainText(QString("linha %1\n").arg(line, 3, 10, QChar('0')));
    saveExamDocument(5, editor.rtf());
    program->ask("open Vet_Exames 1300 0");
    ASSERT_TRUE(program->askUntil("text rtxt_Exames", [](const QJsonObject& a) { return a.value("ok").toBool(); }).value("ok").toBool());
    program->ask("keys rtxt_Exames ctrl+End");
    const QPoint last = program->where("rtxt_Exames", "selection");
    display.press(last);
    display.move(QPoint(last.x(), program->where("rtxt_Exames", "edge").y() - 40));
    const auto toTheTop = [](const QJsonObject& a) { return a.value("selected").toString().startsWith("linha 001"); };
    const QString held = program->askUntil("text rtxt_Exames", toTheTop, 20000).value("selected").toString();
    display.release();
    EXPECT_TRUE(held.startsWith("linha 001") && held.endsWith("linha 080\n")) << held.toStdString();
    QThread::msleep(300);
    EXPECT_EQ(program->ask("text rtxt_Exames").value("selected").toString(), held);
    expectNoDrag();
}

// REX's exam holding three phone photos (17 MB): its first line pressed 8 px inside the top edge of
// the box, pulled up out through it and carried away for two and a half seconds, then dropped where
// nothing takes it. One drag runs: while it runs the box asks for no other (its auto-scroll, ticking
// ever faster with the pointer far off, asked for thousands, each refused by Qt and kept with the
// selection's data until the window closed); nothing of it is left once it ended, the program holds
// about the memory it held before, and it was not busy while the pointer carried the drag.
TEST_F(DragOutOfABox, AnExamOfThreePhotosCarriedAwayIsOneDragThatLeavesNothingBehind)
{
    QTemporaryDir files;
    ClinicTextEdit exam(nullptr, "rtxt_Exames");
    exam.insertPlainText("Exame de REX\n");
    qint64 photoBytes = 0;
    for (const quint32 seed : {1u, 2u, 3u}) {
        const QByteArray photo = grainyPhoto(4000, 3000, 16, 95, seed);
        photoBytes += photo.size();
        QFile file(files.filePath("foto.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(photo) == photo.size());
        file.close();
        ASSERT_TRUE(exam.insertPictureFile(file.fileName()));
        exam.insertPlainText("\n");
    }
    ASSERT_GT(photoBytes, 15'000'000);
    saveExamDocument(5, exam.rtf());
    program->ask("open Vet_Exames 1300 0");
    ASSERT_TRUE(program->askUntil("text rtxt_Exames", [](const QJsonObject& a) { return a.value("ok").toBool(); }).value("ok").toBool());
    program->ask("keys rtxt_Exames ctrl+Home shift+End");
    ASSERT_EQ(program->ask("text rtxt_Exames").value("selected").toString().toStdString(), "Exame de REX");
    const std::string examBefore = textOf("rtxt_Exames");
    const QPoint pressed(program->where("rtxt_Exames", "top").x(), program->where("rtxt_Exames", "edge").y() + 8);
    const qint64 memoryBefore = program->residentBytes();

    Carried carried;
    ASSERT_NO_FATAL_FAILURE(pullOut("rtxt_Exames", pressed, 2500, &carried));

    EXPECT_NE(carried.cursor, "none") << "the drag ran while the pointer carried it";
    expectNoDrag();
    EXPECT_LT(program->residentBytes() - memoryBefore, 40LL * 1024 * 1024) << "memory the drag left behind";
    EXPECT_LT(carried.processorMs, carried.ms / 2) << "processor time while the pointer carried the drag for " << carried.ms << " ms";
    EXPECT_EQ(textOf("rtxt_Exames"), examBefore);
    EXPECT_TRUE(program->messages().isEmpty()) << program->messages().join(" | ").toStdString();
}

} // namespace
