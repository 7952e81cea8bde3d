// The version check against the `versao` table of the test database (CoreDbTest, CentralDbTest).
#include "core/ProcessContext.h"
#include "core/startup/VersionCheck.h"
#include "platform/Settings.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "test_startup_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

// Checks how a recorded version compares with the program's own, then runs VerificaVersao()
// against rows of the versao table. The first test is pure comparison; the fixture's tests put one
// row in the table, call the check, and read three outcomes: the message boxes, the programs
// started and whether the run was ended. A newer revision forces the update, a newer minor or
// major offers it, and anything else lets the program go on.
TEST(VersionOrder, OnlyANewerRecordedVersionAsksForAnUpdate)
{
    // Force needs the same major and minor with a greater revision. Parts compare from the left,
    // so 5.2.0 is newer than 5.1.971 although its revision is smaller, and 5.0.999 is older
    // although its revision is greater.
    const ProgramVersion own{5, 1, 971};
    const struct {
        std::optional<ProgramVersion> recorded;
        UpdateAction action;
    } cases[] = {
        {ProgramVersion{5, 1, 971}, UpdateAction::None},
        {ProgramVersion{5, 1, 972}, UpdateAction::Force},
        {ProgramVersion{5, 2, 0}, UpdateAction::Offer},   // newer minor, older revision
        {ProgramVersion{6, 0, 0}, UpdateAction::Offer},
        {ProgramVersion{5, 1, 970}, UpdateAction::None},
        {ProgramVersion{5, 0, 999}, UpdateAction::None},  // older minor, greater revision
        {ProgramVersion{4, 9, 999}, UpdateAction::None},  // older major, greater minor
        {std::nullopt, UpdateAction::None},               // no row
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateActionFor(c.recorded, own), c.action)
            << (c.recorded ? c.recorded->text().toStdString() : "none");
    // The major decides first: own 6 beats recorded 5, so the recorded minor 2 against own 0 no
    // longer counts.
    EXPECT_EQ(updateActionFor(ProgramVersion{5, 2, 0}, ProgramVersion{6, 0, 5}), UpdateAction::None);
    // The rows recorded in the fixture's tests are chosen around this number; when it changes,
    // they must move with it.
    EXPECT_EQ(kProgramVersion.text(), "5.1.971");
}

class VersionCheckTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be tested here before
        // touching the tables.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.versao"});
        setProgramFolderForTests(home.path());
    }
    void TearDown() override
    {
        setProgramFolderForTests(QString());
        // The environment belongs to the whole process. Left set, the variable would reach later
        // tests, such as the one that expects atualizador.exe.
        qunsetenv("FAUNORA_UPDATER");
        CoreDbTest::TearDown();
    }
    // Empties the table before inserting, so the check meets exactly one row however often a test
    // calls this.
    void record(int major, int minor, int revision)
    {
        truncateTables({"faunoradb2.versao"});
        execProdutos("INSERT INTO versao (Major, Minor, Revision) VALUES (?, ?, ?)", {major, minor, revision});
    }

    TempProgramFolder home;
    ScriptedUi ui;
    EndRunCatcher endRun;
};

TEST_F(VersionCheckTest, UpToDateOrEmptyGoesOnWithoutAMessage)
{
    ProgramStarts starts;
    // Three runs in one test: no row at all, the same version, then an older one with a greater
    // revision. The expectations at the end cover all three together.
    VerificaVersao();
    record(5, 1, 971);
    VerificaVersao();
    record(5, 0, 999);
    VerificaVersao();
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_FALSE(endRun.ended());
    EXPECT_TRUE(starts.starts.isEmpty());
}

TEST_F(VersionCheckTest, NewerRevisionForcesTheUpdate)
{
    ProgramStarts starts;
    record(5, 1, 972);
    VerificaVersao();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Nova versão Disponivel.\r\nFechar todos os programas para Atualizar?");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbOKOnly));
    EXPECT_EQ(ui.msgBoxes()[0].title, "Nova Versão");
    ASSERT_EQ(starts.starts.size(), 1);
    // The list has a single element, the program's path, so it is started without arguments. With
    // FAUNORA_UPDATER unset the path falls in the program folder.
    EXPECT_EQ(starts.starts[0], QStringList{QDir(home.path()).filePath("atualizador.exe")});
    EXPECT_TRUE(endRun.ended());
}

TEST_F(VersionCheckTest, NewerMinorOffersAndNoEndsWithoutUpdating)
{
    ProgramStarts starts;
    record(5, 2, 0);
    // The answer has to be queued before the check runs, because the box is asked inside
    // VerificaVersao().
    ui.answerMsgBox(vbNo);
    VerificaVersao();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Nova versão Disponivel.\r\nDeseja atualizar Agora?");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbYesNo));
    EXPECT_TRUE(starts.starts.isEmpty());
    // Refusing the offer still ends the run; the old version does not carry on.
    EXPECT_TRUE(endRun.ended());
}

TEST_F(VersionCheckTest, YesStartsTheUpdaterProgram)
{
    // A real program stands in for the updater: it leaves a mark in the program folder.
    const QString script = home.filePath("atualizador.sh");
    const QString mark = home.filePath("atualizou.txt");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes its argument count ($#) into the mark file, which shows both that it ran
    // and how it was called.
    file.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(mark).toUtf8());
    file.close();
    // The file needs the execute permission, or the system refuses to start it as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FAUNORA_UPDATER", script.toUtf8());

    record(6, 0, 0);
    ui.answerMsgBox(vbYes);
    VerificaVersao();
    EXPECT_TRUE(endRun.ended());
    // The updater runs as a separate process, so its file may appear after VerificaVersao() has
    // returned. The wait is bounded: 100 rounds of 50 ms, about 5 seconds.
    for (int i = 0; i < 100 && !QFile::exists(mark); ++i)
        waitMs(50);
    QFile written(mark);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), "0"); // started with no arguments
}

TEST_F(VersionCheckTest, AnUpdaterThatCannotStartIsAFailure)
{
    qputenv("FAUNORA_UPDATER", home.filePath("nao-existe").toUtf8());
    // A newer revision takes the forced path, which needs no scripted answer, so the start of the
    // missing program is reached directly.
    record(5, 1, 999);
    EXPECT_ANY_THROW(VerificaVersao());
}
