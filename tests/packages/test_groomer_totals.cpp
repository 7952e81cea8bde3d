// Groomer totals over the local grooming file: the day and month lines, who is credited, the
// passwords that open them, the master password setting and the password change.
#include "core/ProcessContext.h"
#include "packages/Form8.h"
#include "packages/GroomerTotals.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/FormHelpers.h"
#include "platform/PasswordHash.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/TwoComputers.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Fills a local AGENDA_TOSA file with two groomers and six bookings, then checks the total lines
// built from them, the passwords that open them, and Form8, which shows the lines and changes a
// password. Passwords are stored as passwordHash results and match in any letter case. Form8 takes
// its day from the calendar of the open Form1, and its questions are answered from ScriptedUi, so
// the book must exist and the answers must be queued before the screen is driven.
const QDate kDay(2024, 3, 5);

class GroomerTotals_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before addGroomer, so the stored hashes and those the tests compute for comparison
        // are made at the same cost.
        setPasswordHashCostForTests({1, 8192});
        // The clock stands in April while kDay is in March, so a total taken for the current day
        // or month instead of the one asked for would show.
        setClockForTests(QDateTime(QDate(2024, 4, 20), QTime(12, 0)));
        // A value left in the environment would replace the built-in master password that the
        // tests type.
        qunsetenv("FAUNORA_SENHA_MESTRE_TOSA");
        addGroomer("A", "Abc123");
        addGroomer("B", "b");
        // ident, ident2, day, status, value, store
        const QVariantList rows[] = {
            {"A", "", "05/03/2024", 1, 40, 6},   {"A", "", "05/03/2024", 0, 30, 6},
            {"B", "A", "05/03/2024", 3, 50, 6},  {"A", "", "06/03/2024", 7, 60, 6},
            {"a", "", "05/03/2024 10:00", 3, 10, 9}, {"A", "", "05/04/2024", 3, 500, 6},
        };
        LocalDb db("AGENDA_TOSA");
        // VALOR_NO is 99 in each row, so a total that summed it in place of VALOR would come out
        // wrong.
        for (const QVariantList& r : rows)
            db.execute("INSERT INTO AGENDA (IDENT, IDENT2, DATA, STATUS, VALOR, VALOR_NO, LOJA) VALUES (?, ?, ?, ?, ?, 99, ?)", r);
    }
    void TearDown() override
    {
        // The variable, the clock and the hash cost belong to the whole process and would
        // otherwise carry over into later tests.
        qunsetenv("FAUNORA_SENHA_MESTRE_TOSA");
        resetClockForTests();
        resetPasswordHashCostForTests();
    }
    static void addGroomer(const QString& id, const QString& password)
    {
        LocalDb("AGENDA_TOSA").execute("INSERT INTO FUNCIONARIOS (ID, NOME, SENHA, TIPO) VALUES (?, ?, ?, 'T')",
                                      {id, "TOSADOR " + id, passwordHash("AGENDA_TOSA", password)});
    }
    static QVariant storedPassword(const QString& id)
    {
        return LocalDb("AGENDA_TOSA").scalar("SELECT SENHA FROM FUNCIONARIOS WHERE ID = ?", {id});
    }
    // Members are built before SetUp runs, so the folder is there when SetUp first opens the file.
    // The fixture is built anew for each test, so changes to passwords do not carry over.
    TempProgramFolder folder;
    ScriptedUi ui;
};

TEST_F(GroomerTotals_, DayAndMonthLinesCreditOnlyTheResponsibleGroomer)
{
    // Status 0 is left out, the second groomer is not credited, every store counts.
    EXPECT_EQ(linhaTotalDoDia("A", kDay), "Total no dia 05/03/2024: R$ 50,00  (2)");
    // The day is 40 + 10, the 10 being booked under "a", with a time after its date and in store
    // 9. The month adds the 60 of 6 March and shows 15 percent of the sum: 110,00 gives 16,50. The
    // 500 is April's.
    EXPECT_EQ(linhaTotalDoMes("A", kDay), "Total Acumulado no mes 3/2024: R$ 16,50  (3)");
    // "*" stands for all groomers: B's 50 joins A's 40 and 10.
    EXPECT_EQ(linhaTotalDoDia("*", kDay), "Total no dia 05/03/2024: R$ 100,00  (3)");
    // With no bookings the amount is left blank instead of showing zero, while the count is still
    // written.
    EXPECT_EQ(linhaTotalDoDia("C", kDay), "Total no dia 05/03/2024:   (0)");
    EXPECT_EQ(linhaTotalDoMes("C", kDay), "Total Acumulado no mes 3/2024:   (0)");

    // D has no row in FUNCIONARIOS, so the totals need bookings alone. The date must be read day
    // first, as 1 July.
    LocalDb("AGENDA_TOSA").execute("INSERT INTO AGENDA (IDENT, DATA, STATUS, VALOR) VALUES ('D', '01/07/2024', 2, 1000)");
    EXPECT_EQ(linhaTotalDoDia("D", QDate(2024, 7, 1)), "Total no dia 01/07/2024: R$ 1.000,00  (1)");
    EXPECT_EQ(linhaTotalDoMes("D", QDate(2024, 7, 1)), "Total Acumulado no mes 7/2024: R$ 150,00  (1)");
}

TEST_F(GroomerTotals_, PasswordsThatOpenTheTotals)
{
    struct Case {
        const char* ident;
        const char* typed;
        bool opens;
    };
    // "*" opens with the master password but not with a groomer's own, and an empty answer opens
    // nothing for A.
    const Case cases[] = {
        {"A", "Abc123", true}, {"a", "ABC123", true}, {"A", "b", false},  {"B", "Abc123", false},
        {"A", "73820415", true}, {"*", "73820415", true}, {"*", "Abc123", false}, {"Z", "Abc123", false},
        {"A", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(senhaDosTotaisAceita(c.ident, c.typed), c.opens) << c.ident << " " << c.typed;

    // The setting replaces the built-in master password; it does not add a second one.
    qputenv("FAUNORA_SENHA_MESTRE_TOSA", "4242");
    EXPECT_TRUE(senhaDosTotaisAceita("*", "4242"));
    EXPECT_FALSE(senhaDosTotaisAceita("*", "73820415"));
}

TEST_F(GroomerTotals_, TheScreenTotalsTheBooksDayAndClearsOnANewIdentification)
{
    // The screen finds the day through these object names. The book is declared first, so it is
    // destroyed after the screen.
    QWidget book; // the grooming book, open beneath
    book.setObjectName("Form1");
    auto* calendar = new QCalendarWidget(&book);
    calendar->setObjectName("Calendar1");
    calendar->setSelectedDate(kDay);

    Form8 screen;
    screen.show();
    auto* ident = screen.findChild<QLineEdit*>("Text1");
    auto* password = screen.findChild<QLineEdit*>("Text2");
    auto* day = screen.findChild<QLabel*>("Label3");
    auto* month = screen.findChild<QLabel*>("Label4");
    auto enter = [](QWidget* box) {
        box->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &key);
    };

    ident->setText("z");
    enter(ident);
    EXPECT_EQ(ui.lastPrompt(), "IDENTIFICAÇÃO INVALIDA");
    EXPECT_EQ(ui.msgBoxes().last().title, "ATENÇÃO!!!");

    ident->setText("a");
    enter(ident);
    password->setText("wrong");
    enter(password);
    EXPECT_EQ(day->text(), "");
    password->setText("abc123");
    enter(password);
    EXPECT_EQ(day->text(), "Total no dia 05/03/2024: R$ 50,00  (2)");
    EXPECT_EQ(month->text(), "Total Acumulado no mes 3/2024: R$ 16,50  (3)");

    // Changing the text is enough, without Enter: one groomer's totals must not stay on show under
    // another identification.
    ident->setText("*");
    EXPECT_EQ(day->text(), "");
    EXPECT_EQ(month->text(), "");
    EXPECT_EQ(password->text(), "");
    EXPECT_EQ(typingLimit(password), 8);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(GroomerTotals_, PasswordChangeAsksUntilTwoEqualAnswersAndStoresOnlyAHash)
{
    Form8 screen;
    auto* change = screen.findChild<QPushButton*>("Command1");
    // Cancel (an empty answer) on either new-password question ends the change with nothing changed.
    for (const QStringList& cancelled : {QStringList{"a", "abc123", ""}, QStringList{"a", "abc123", "x", ""}}) {
        ui.clear();
        for (const QString& answer : cancelled)
            ui.answerInputBox(answer);
        change->click();
        // Three questions when the new password is cancelled, four when its repeat is: nothing
        // more is asked after the empty answer.
        EXPECT_EQ(ui.inputBoxes().size(), cancelled.size()) << cancelled.join('|').toStdString();
        EXPECT_EQ(ui.lastPrompt(), "") << cancelled.join('|').toStdString();
        EXPECT_TRUE(senhaDosTotaisAceita("A", "abc123"));
    }
    ui.clear();
    // "x" and "y" differ, so both new-password questions come round again: two answers to
    // identify, two that fail and two that agree make six.
    for (const char* answer : {"a", "abc123", "x", "y", "nova1", "nova1"})
        ui.answerInputBox(answer);
    change->click();
    EXPECT_EQ(ui.lastPrompt(), "Senha alterada com Sucesso");
    ASSERT_EQ(ui.inputBoxes().size(), 6);
    EXPECT_FALSE(ui.inputBoxes()[0].masked);
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(ui.inputBoxes()[i].masked) << i;
    EXPECT_EQ(ui.inputBoxes()[2].title, "Nova Senha");
    EXPECT_EQ(ui.inputBoxes()[3].title, "Repetir Nova Senha");
    // Typed as "nova1" yet equal to the hash of "NOVA1": letter case is evened out before hashing.
    EXPECT_EQ(storedPassword("A").toString(), passwordHash("AGENDA_TOSA", "NOVA1"));
    // LIKE ignores the case of ASCII letters in SQLite, so this would also find the password
    // stored in capitals.
    EXPECT_EQ(LocalDb("AGENDA_TOSA").scalar("SELECT count(*) FROM FUNCIONARIOS WHERE SENHA LIKE '%nova%'").toInt(), 0);
    EXPECT_TRUE(senhaDosTotaisAceita("A", "Nova1"));

    // The master password is no groomer's current password; a wrong one changes nothing.
    for (const char* current : {"73820415", "abc123"}) {
        ui.clear();
        ui.answerInputBox("A");
        ui.answerInputBox(current);
        change->click();
        EXPECT_EQ(ui.lastPrompt(), "Senha incorreta") << current;
    }
    ui.clear();
    ui.answerInputBox("Q");
    change->click();
    EXPECT_EQ(ui.lastPrompt(), "IDENTIFICAÇÃO INVALIDA");
    EXPECT_EQ(storedPassword("A").toString(), passwordHash("AGENDA_TOSA", "nova1"));

    // A row the file does not change (gone between the questions and the write) is no success.
    LocalDb("AGENDA_TOSA").execute("CREATE TRIGGER fica BEFORE UPDATE ON FUNCIONARIOS BEGIN SELECT RAISE(IGNORE); END");
    // RAISE(IGNORE) skips the row without an error, so the number of rows changed is what shows
    // that nothing was written.
    ui.clear();
    for (const char* answer : {"A", "nova1", "outra2", "outra2"})
        ui.answerInputBox(answer);
    change->click();
    EXPECT_EQ(ui.lastPrompt(), "Não foi possível alterar a senha: o cadastro do tosador não foi encontrado.");
    EXPECT_EQ(storedPassword("A").toString(), passwordHash("AGENDA_TOSA", "nova1"));
}

// Groomer B, the newest row, is read for a password change; meanwhile another computer deletes B and
// adds C, whom the file gives B's key (and who chose the same password). The change writes nothing
// on C.
TEST_F(GroomerTotals_, APasswordChangeForAGroomerWhoseKeyWentToAnotherChangesNothing)
{
    const std::optional<Tosador> b = tosadorDaIdentificacao("B");
    ASSERT_TRUE(b);
    onAnotherComputer([] {
        LocalDb("AGENDA_TOSA").execute("DELETE FROM FUNCIONARIOS WHERE ID = 'B'");
        addGroomer("C", "b");
    });
    // Confirms that the key really was reused; otherwise the refusal below would prove nothing.
    ASSERT_EQ(LocalDb("AGENDA_TOSA").scalar("SELECT ID_FUNC FROM FUNCIONARIOS WHERE ID = 'C'").toLongLong(), b->chave);
    // C's row has the key and the stored hash that were read for B, so a write guarded by those
    // two alone would land on C.
    EXPECT_FALSE(trocaSenhaDoTosador(*b, "nova1"));
    EXPECT_EQ(storedPassword("C").toString(), passwordHash("AGENDA_TOSA", "b"));
    // Still the groomer read: the change lands.
    const std::optional<Tosador> c = tosadorDaIdentificacao("C");
    EXPECT_TRUE(trocaSenhaDoTosador(*c, "nova1"));
    EXPECT_EQ(storedPassword("C").toString(), passwordHash("AGENDA_TOSA", "nova1"));
}

} // namespace
