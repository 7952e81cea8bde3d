// The clinic diary: its lines, the line dialog under the staff codes with its audit lines, and the
// store list.
#include "ClinicTestSupport.h"

#include "clinic/AGENDAVET.h"
#include "clinic/ClinicDiary.h"
#include "core/staff/OtherComputer.h"
#include "support/RealEvents.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kAsk = "JÁ EXISTE COMPROMISSO, DESEJA EDITAR?\n\r\n\r [CANCEL] - EXCLUI COMPROMISSO";
const QString kChangedElsewhere = "Esta linha da agenda acabou de ser alterada ou excluída em outro computador. "
                                  "Nada foi gravado: confira a linha como está agora.";
const QString kAddVet = "INSERT INTO VET (data, indice, memo, LOJA) VALUES (?, ?, ?, ?)";

QString takenBy(const QString& memo)
{
    return "Esta linha da agenda acabou de ser ocupada por \"" + memo + "\" em outro computador. "
           "O compromisso digitado não foi gravado.";
}

// A clerk's answer to the line's input box, typed while another computer writes the same line: its
// write is held uncommitted as the answer comes back, so the diary's own write has to wait for it.
class AnswerWhileAnotherWrites : public ScriptedUi {
public:
    OtherComputer other;
    OtherComputer::Statements meanwhile;
    QString typed;
    QString inputBox(const InputBoxCall& call) override
    {
        ScriptedUi::inputBox(call);
        if (!meanwhile.isEmpty())
            other.hold("AGENDA_TOSA", meanwhile);
        return typed;
    }
};

// A clerk's answers given while another computer has just rewritten the diary: its statements are
// committed as the first message box (the question on a filled line) comes up.
class AnswerAfterAnotherWrote : public ScriptedUi {
public:
    OtherComputer::Statements meanwhile;
    int msgBox(const MsgBoxCall& call) override
    {
        if (!meanwhile.isEmpty()) {
            OtherComputer other;
            other.hold("AGENDA_TOSA", meanwhile, 0);
            meanwhile.clear();
        }
        return ScriptedUi::msgBox(call);
    }
};

class ClinicDiaryTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        setClockForTests(QDateTime(QDate(2024, 3, 7), QTime(9, 15, 0)));
        const std::set<int> diary{19, 20, 21};
        addMember(1, "ANA", "ana1", "T", &diary);
        addMember(2, "BIA", "bia1", "T", &kNoFlags);
        lojaSelecionada = 3;
    }
    static void addLine(int store, const QString& day, int line, const QString& memo)
    {
        exec("AGENDA_TOSA", "INSERT INTO VET (data, indice, memo, LOJA) VALUES (?, ?, ?, ?)", {day, line, memo, store});
    }
    QString line(AGENDAVET& diary, int n) { return child<QLabel>(&diary, QString("Label1(%1)").arg(n))->text(); }
    static QStringList logMemos()
    {
        QStringList memos;
        LocalDb db("PONTO_2008");
        QSqlQuery q = db.query("SELECT MEMO, FORM FROM LOG ORDER BY ID");
        while (q.next()) {
            EXPECT_EQ(q.value(1).toString(), "AGENDAVET - AGENDA CLINICA VETERINARIA");
            memos << q.value(0).toString();
        }
        return memos;
    }
    static QString rows()
    {
        LocalDb db("AGENDA_TOSA");
        QStringList out;
        QSqlQuery q = db.query("SELECT LOJA, data, indice, memo FROM VET ORDER BY ID");
        while (q.next())
            out << QString("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                              q.value(3).toString());
        return out.join(" | ");
    }
};

} // namespace

TEST_F(ClinicDiaryTest, TitleStoresAndAnEmptyDay)
{
    EXPECT_EQ(diaryTitle(QDate(2024, 3, 7)), "07 de MARÇO de 2024 - Quinta Feira");
    EXPECT_EQ(diaryTitle(QDate(2024, 6, 1)), "01 de JUNHO de 2024 - Sabado");
    EXPECT_EQ(diaryTitle(QDate(2024, 3, 5)), "05 de MARÇO de 2024 - Terca Feira");
    const QStringList shown = {"", "1-Cascata", "2-Fn Alameda", "3-Pomarina", "4-Figueiral", "5-Serrana", "6-Girassou",
                               "7-Bosquinho", "8-JdMirante", "9-Velmora", "10-Tarvina", "11-Ribeirinha", "12-Campestre",
                               "13-Brisola", "14-Colinas", ""};
    for (int store = 0; store <= 15; ++store)
        EXPECT_EQ(diaryStoreText(store), shown[store]) << store;
    EXPECT_EQ(diaryStoreEntries().last(), "00 - CIRURGIA");
    EXPECT_EQ(diaryStoreOfEntry("00 - CIRURGIA"), 0);
    EXPECT_EQ(diaryStoreOfEntry("12 - Campestre"), 12);

    AGENDAVET diary;
    EXPECT_EQ(child<QLabel>(&diary, "DIADAAGENDA")->text(), "07 de MARÇO de 2024 - Quinta Feira");
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(line(diary, n), "") << n;
    EXPECT_EQ(child<QComboBox>(&diary, "Combo_Origem")->currentText(), "3-Pomarina");
    EXPECT_EQ(child<QLineEdit>(&diary, "Text1")->text(), "07/03/2024");
}

TEST_F(ClinicDiaryTest, StoreListPicksTheSurgeryDiary)
{
    addLine(3, "2024-03-07", 2, "LOJA TRES");
    addLine(0, "2024-03-07", 5, "CIRURGIA");
    addLine(0, "2024-03-08", 5, "AMANHA");
    AGENDAVET diary;
    EXPECT_EQ(line(diary, 2), "LOJA TRES");
    auto* stores = child<QComboBox>(&diary, "Combo_Origem");
    // A name typed in the list and Enter is no pick: the store and the list stay as they were.
    stores->lineEdit()->setText("Cascata");
    sendKey(stores->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(lojaSelecionada, 3);
    EXPECT_EQ(stores->count(), 15);
    EXPECT_EQ(line(diary, 2), "LOJA TRES");
    stores->activated(stores->count() - 1);
    EXPECT_EQ(lojaSelecionada, 0);
    EXPECT_EQ(line(diary, 2), "");
    EXPECT_EQ(line(diary, 5), "CIRURGIA");
    click(&diary, "cmd_AMANHA");
    EXPECT_EQ(line(diary, 5), "AMANHA");
    EXPECT_EQ(child<QLabel>(&diary, "DIADAAGENDA")->text(), "08 de MARÇO de 2024 - Sexta Feira");
    EXPECT_EQ(child<QLineEdit>(&diary, "Text1")->text(), "07/03/2024"); // today, not the day shown
    // The calendar's keys move the lines shown with the day they will be written to.
    sendKey(child<QCalendarWidget>(&diary, "MonthView1")->focusProxy(), Qt::Key_Left);
    EXPECT_EQ(line(diary, 5), "CIRURGIA");
    EXPECT_EQ(child<QLabel>(&diary, "DIADAAGENDA")->text(), "07 de MARÇO de 2024 - Quinta Feira");
}

TEST_F(ClinicDiaryTest, DoubleClickOutcomesByAccessAnswer)
{
    struct Case {
        const char* what;
        bool filled;        // the line holds "VELHO" before
        int question;       // answer to the edit question (0: not asked)
        QString password;   // the staff prompt's answer
        QString typed;      // the input box's answer ("-": not asked)
        QString log;        // the audit line ("": none)
        QString after;      // the rows afterwards
    } const cases[] = {
        {"add", false, 0, "ana1", "consulta rex", "INCLUIR REGISTRO NA AGENDA VET. REGISTRO:CONSULTA REX INDICE:4",
         "3 2024-03-07 4 CONSULTA REX"},
        {"add refused", false, 0, "bia1", "-", "INCLUIR REGISTRO NA AGENDA VET. INDICE:4", ""},
        {"add with an empty answer", false, 0, "ana1", "", "", ""},
        {"edit", true, vbYes, "ana1", "novo", "ALTERAR REGISTRO NA AGENDA VET. REGISTRO ANTIGO:VELHO NOVO:NOVO INDICE:4",
         "3 2024-03-07 4 NOVO"},
        {"edit refused", true, vbYes, "bia1", "-", "ALTERAR REGISTRO NA AGENDA VET. INDICE:4", "3 2024-03-07 4 VELHO"},
        {"edit emptied", true, vbYes, "ana1", "", "", "3 2024-03-07 4 VELHO"},
        {"delete", true, vbCancel, "ana1", "-", "EXCLUIR REGISTRO NA AGENDA VET. REGISTRO:VELHO INDICE:4", ""},
        {"delete refused", true, vbCancel, "bia1", "-", "EXCLUIR REGISTRO NA AGENDA VET. REGISTRO:VELHO INDICE:4",
         "3 2024-03-07 4 VELHO"},
        {"no", true, vbNo, "", "-", "", "3 2024-03-07 4 VELHO"},
    };
    for (const Case& c : cases) {
        exec("AGENDA_TOSA", "DELETE FROM VET");
        exec("PONTO_2008", "DELETE FROM LOG");
        if (c.filled)
            addLine(3, "2024-03-07", 4, "VELHO");
        AGENDAVET diary;
        ui.clear();
        if (c.question)
            ui.answerMsgBox(c.question);
        if (c.typed != "-")
            ui.answerInputBox(c.typed);
        PromptScript prompt;
        if (!c.password.isEmpty())
            prompt.add(c.password);
        diary.lineDoubleClicked(4);
        EXPECT_EQ(!ui.msgBoxes().isEmpty() && ui.msgBoxes().first().prompt == kAsk, c.question != 0) << c.what;
        EXPECT_EQ(ui.inputBoxes().size(), c.typed == "-" ? 0 : 1) << c.what;
        EXPECT_EQ(logMemos(), c.log.isEmpty() ? QStringList() : QStringList{c.log}) << c.what;
        EXPECT_EQ(rows(), c.after) << c.what;
        EXPECT_EQ(line(diary, 4), c.after.section(' ', 3)) << c.what;
        if (c.password == "bia1") {
            EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO") << c.what;
        }
    }
}

TEST_F(ClinicDiaryTest, NoReloadWhileALineIsAnswered)
{
    class Watching : public ScriptedUi {
    public:
        QTimer* reload = nullptr;
        QList<bool> activeDuring;
        QString inputBox(const InputBoxCall& call) override
        {
            activeDuring << reload->isActive();
            return ScriptedUi::inputBox(call);
        }
    } watching;
    AGENDAVET diary;
    watching.reload = diary.findChild<QTimer*>("Timer2");
    ASSERT_TRUE(watching.reload->isActive());
    EXPECT_EQ(watching.reload->interval(), 5000);
    EXPECT_EQ(diary.findChild<QTimer*>("Timer1")->interval(), 500);
    watching.answerInputBox("x");
    PromptScript prompt({"ana1"});
    diary.lineDoubleClicked(1);
    EXPECT_EQ(watching.activeDuring, QList<bool>{false});
    EXPECT_TRUE(watching.reload->isActive());
}

// A line whose write the file refuses (another session holding the grooming file past the wait): the
// message, nothing written, and the reload every 5 s runs again as after any answer; the line typed
// again once the file is free is written.
TEST_F(ClinicDiaryTest, TheReloadRunsAgainAfterALineTheFileRefused)
{
    AGENDAVET diary;
    diary.show();
    auto* reload = diary.findChild<QTimer*>("Timer2");
    for (bool held : {true, false}) {
        std::optional<FileLockedElsewhere> lock;
        if (held)
            lock.emplace("AGENDA_TOSA");
        ui.clear();
        ui.answerInputBox("consulta rex");
        PromptScript prompt({"ana1"});
        doubleClickAt(child<QLabel>(&diary, "Label1(4)"));
        EXPECT_EQ(toldTheScreenStaysOpen(ui), held) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(reload->isActive()) << held;
        lock.reset();
        EXPECT_EQ(rows(), held ? "" : "3 2024-03-07 4 CONSULTA REX");
    }
}

TEST_F(ClinicDiaryTest, PastMidnightTheCalendarsDayIsShownAndWritten)
{
    setClockForTests(QDateTime(QDate(2024, 3, 7), QTime(23, 59, 0)));
    addLine(3, "2024-03-08", 1, "DO DIA OITO");
    AGENDAVET diary;
    setClockForTests(QDateTime(QDate(2024, 3, 8), QTime(0, 1, 0)));
    ui.answerInputBox("tarde");
    PromptScript prompt({"ana1"});
    diary.lineDoubleClicked(2); // ends with a reload
    EXPECT_EQ(child<QLabel>(&diary, "DIADAAGENDA")->text(), "07 de MARÇO de 2024 - Quinta Feira");
    EXPECT_EQ(line(diary, 1), "");
    EXPECT_EQ(line(diary, 2), "TARDE");
    EXPECT_EQ(rows(), "3 2024-03-08 1 DO DIA OITO | 3 2024-03-07 2 TARDE");
}

// The main road with a person's double-click: the line was empty on this screen, and while the clerk
// types, another computer writes a booking on it. The diary's write waits for the other's and loses:
// the clerk is told what holds the line now, sees it, and the line keeps one row.
TEST_F(ClinicDiaryTest, ALineAnotherComputerTakesMeanwhileIsNotWrittenTwice)
{
    AnswerWhileAnotherWrites clerk;
    clerk.meanwhile = {{kAddVet, {"2024-03-07", 4, "CONSULTA THOR 10H", 3}}};
    clerk.typed = "consulta rex";
    AGENDAVET diary;
    diary.show();
    PromptScript prompt({"ana1"});
    doubleClickAt(child<QLabel>(&diary, "Label1(4)"));
    clerk.other.finish();
    ASSERT_EQ(clerk.inputBoxes().size(), 1);
    ASSERT_EQ(clerk.msgBoxes().size(), 1);
    EXPECT_EQ(clerk.lastPrompt(), takenBy("CONSULTA THOR 10H"));
    EXPECT_EQ(line(diary, 4), "CONSULTA THOR 10H");
    EXPECT_EQ(rows(), "3 2024-03-07 4 CONSULTA THOR 10H");
    EXPECT_TRUE(logMemos().isEmpty()); // nothing was included by this clerk

    // Another line, free on both computers, is written as before.
    clerk.meanwhile.clear();
    clerk.clear();
    prompt.add("ana1");
    doubleClickAt(child<QLabel>(&diary, "Label1(5)"));
    EXPECT_TRUE(clerk.msgBoxes().isEmpty());
    EXPECT_EQ(line(diary, 5), "CONSULTA REX");
    EXPECT_EQ(rows(), "3 2024-03-07 4 CONSULTA THOR 10H | 3 2024-03-07 5 CONSULTA REX");
}

// Two connections on one file racing for one line: the other's write holds the file when this one's
// starts, and exactly one of them lands. A change or a cancellation of a line acts only on the row
// shown, and only while it holds the text shown.
TEST_F(ClinicDiaryTest, TwoConnectionsRacingForOneLine)
{
    const QDate day(2024, 3, 7);
    struct Case {
        const char* what;
        bool filled; // line 4 holds "VELHO" first
        OtherComputer::Statements other;
        std::function<bool(const DiaryLine& shown)> mine; // true when this computer's write landed
        bool mineLands;
        QString after;
    };
    const QString update = "UPDATE VET SET memo = ? WHERE indice = 4";
    const Case cases[] = {
        {"both add", false, {{kAddVet, {"2024-03-07", 4, "DELES", 3}}},
         [&](const DiaryLine&) {
             const std::optional<QString> taken = addDiaryLine(3, day, 4, "MEU");
             EXPECT_EQ(taken.value_or("(added)"), "DELES");
             return !taken;
         },
         false, "3 2024-03-07 4 DELES"},
        {"they change, I change", true, {{update, {"DELES"}}},
         [](const DiaryLine& shown) { return changeDiaryLine(shown, "MEU"); }, false,
         "3 2024-03-07 4 DELES"},
        {"they change, I cancel", true, {{update, {"DELES"}}},
         [](const DiaryLine& shown) { return deleteDiaryLine(shown); }, false,
         "3 2024-03-07 4 DELES"},
        {"they cancel, I change", true, {{"DELETE FROM VET", {}}},
         [](const DiaryLine& shown) { return changeDiaryLine(shown, "MEU"); }, false, ""},
        {"they add elsewhere, I add", false, {{kAddVet, {"2024-03-07", 5, "DELES", 3}}},
         [&](const DiaryLine&) { return !addDiaryLine(3, day, 4, "MEU"); }, true,
         "3 2024-03-07 5 DELES | 3 2024-03-07 4 MEU"},
    };
    for (const Case& c : cases) {
        exec("AGENDA_TOSA", "DELETE FROM VET");
        if (c.filled)
            addLine(3, "2024-03-07", 4, "VELHO");
        const DiaryLine shown = diaryLines(3, day)[3];
        OtherComputer other;
        other.hold("AGENDA_TOSA", c.other);
        const bool landed = c.mine(shown);
        other.finish();
        EXPECT_EQ(landed, c.mineLands) << c.what;
        EXPECT_EQ(rows(), c.after) << c.what;
    }
}

// An older file may hold two rows on one line (written before adding claimed the line): the screen
// shows the later, and a change or a cancellation acts on that row, never on the hidden one.
TEST_F(ClinicDiaryTest, ChangesActOnTheRowShownOfALineWithTwoRows)
{
    addLine(3, "2024-03-07", 4, "PRIMEIRO PACIENTE");
    addLine(3, "2024-03-07", 4, "SEGUNDO PACIENTE");
    AGENDAVET diary;
    diary.show();
    EXPECT_EQ(line(diary, 4), "SEGUNDO PACIENTE");
    ui.answerMsgBox(vbYes);
    ui.answerInputBox("segundo remarcado");
    PromptScript prompt({"ana1", "ana1"});
    doubleClickAt(child<QLabel>(&diary, "Label1(4)"));
    EXPECT_EQ(rows(), "3 2024-03-07 4 PRIMEIRO PACIENTE | 3 2024-03-07 4 SEGUNDO REMARCADO");
    EXPECT_EQ(line(diary, 4), "SEGUNDO REMARCADO");
    ui.answerMsgBox(vbCancel);
    doubleClickAt(child<QLabel>(&diary, "Label1(4)"));
    EXPECT_EQ(rows(), "3 2024-03-07 4 PRIMEIRO PACIENTE");
    EXPECT_EQ(line(diary, 4), "PRIMEIRO PACIENTE"); // the first patient's booking is there to be seen
}

// A line changed on another computer while the clerk types its new text: nothing is written over it,
// the clerk is told and sees the other's text.
TEST_F(ClinicDiaryTest, ALineChangedElsewhereWhileEditedIsNotWrittenOver)
{
    addLine(3, "2024-03-07", 4, "VELHO");
    AnswerWhileAnotherWrites clerk;
    clerk.meanwhile = {{"UPDATE VET SET memo = 'REMARCADO NO CAIXA' WHERE indice = 4", {}}};
    clerk.typed = "meu texto";
    clerk.answerMsgBox(vbYes);
    AGENDAVET diary;
    diary.show();
    PromptScript prompt({"ana1"});
    doubleClickAt(child<QLabel>(&diary, "Label1(4)"));
    clerk.other.finish();
    EXPECT_EQ(clerk.lastPrompt(), kChangedElsewhere);
    EXPECT_EQ(line(diary, 4), "REMARCADO NO CAIXA");
    EXPECT_EQ(rows(), "3 2024-03-07 4 REMARCADO NO CAIXA");
    EXPECT_TRUE(logMemos().isEmpty());
}

// The line shown is cancelled on another computer and the same text written on another day, line or
// store, which the file gives the cancelled row's key. The clerk's change or cancellation of the line
// shown lands nowhere: the clerk is told, the line shows as it stands, and the other row stays.
TEST_F(ClinicDiaryTest, ALineRewrittenElsewhereUnderItsKeyIsNeverChangedInItsPlace)
{
    const struct {
        const char* what;
        int answer; // vbYes changes the line, vbCancel cancels it
        QVariantList elsewhere; // day, line, text, store
    } cases[] = {
        {"change; the text now on the next day", vbYes, {"2024-03-08", 4, "CONSULTA REX", 3}},
        {"change; the text now on another line", vbYes, {"2024-03-07", 9, "CONSULTA REX", 3}},
        {"cancel; the text now at another store", vbCancel, {"2024-03-07", 4, "CONSULTA REX", 5}},
        {"cancel; the text now on another line", vbCancel, {"2024-03-07", 9, "CONSULTA REX", 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("AGENDA_TOSA", "DELETE FROM VET");
        addLine(3, "2024-03-07", 2, "RETORNO MEL");
        addLine(3, "2024-03-07", 4, "CONSULTA REX");
        const QVariant key = scalar("AGENDA_TOSA", "SELECT ID FROM VET WHERE indice = 4");
        AnswerAfterAnotherWrote clerk;
        clerk.meanwhile = {{"DELETE FROM VET WHERE indice = 4", {}}, {kAddVet, c.elsewhere}};
        clerk.answerMsgBox(c.answer);
        clerk.answerInputBox("consulta rex remarcada");
        AGENDAVET diary;
        diary.show();
        PromptScript prompt({"ana1"});
        doubleClickAt(child<QLabel>(&diary, "Label1(4)"));
        EXPECT_EQ(clerk.lastPrompt(), kChangedElsewhere);
        EXPECT_EQ(scalar("AGENDA_TOSA", "SELECT ID FROM VET WHERE memo = 'CONSULTA REX'"), key) << "the key given again";
        const QStringList at{c.elsewhere[3].toString(), c.elsewhere[0].toString(), c.elsewhere[1].toString()};
        EXPECT_EQ(rows(), "3 2024-03-07 2 RETORNO MEL | " + at.join(' ') + " CONSULTA REX");
        EXPECT_EQ(line(diary, 4), "");
        EXPECT_TRUE(logMemos().isEmpty());
    }
}
