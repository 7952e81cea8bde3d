// The counter screen: loading, the key and button tables with their access checks and focus, the
// clinic-message double-click, the search box, the promotion lists, AbreArquivo and the hidden panel.
#include "core/startup/EndRun.h"
#include "core/ProcessContext.h"
#include "counter/CONSULTA.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/StorePricesTest.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the counter screen CONSULTA through synthetic keys, clicks and timer signals, and checks
// what it opens, asks and shows. The screens named here are replaced by empty dialogs, and a show
// hook notes each one instead of displaying it; the same hook plays the password screen by filling
// Acesso. Tests first write their rows or files, then call open(), and only then use control(),
// key() or type(), which all work on the opened screen. Results are read from the hook's records,
// the scripted message boxes and the widgets themselves.
const char* const kOpened[] = {"frm_AgendaLoja", "frm_AgendaLoja_Vet", "Pedido", "TABELA_TOSA", "RECEBIMENTO_VET",
                               "RECEBIMENTO_CAIXA", "TOTEM_CADASTRO_PRE", "AlteracaoPreco", "Func_Senha",
                               "Func_Cadastro", "codbar1", "GONDOLA1", "ListaTelefonica", "Agenda", "TOTEM_PRECO"};

// Common ground for the counter tests: it replaces the screens and keeps what the show hook
// recorded. The window itself is created by open(), not in SetUp(), so a test can prepare tables
// and pictures that are read during loading.
class Counter_ : public StorePricesTest {
protected:
    // Store 3 at 14:33:20. The time matters to the clock test, which relies on the opening falling
    // between 14:30 and 14:40.
    Counter_() : StorePricesTest(3, QTime(14, 33, 20)) {}
    void SetUp() override
    {
        StorePricesTest::SetUp();
        if (IsSkipped())
            return;
        onlyStore("VILA", "LJ03 VILA NOVA", "C");
        for (const char* name : kOpened) {
            // The name is captured by value, so each factory keeps its own. It becomes the object
            // name, by which the show hook tells the screens apart.
            registerScreen(name, [name](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(name);
                return d;
            });
        }
        // With an empty hook the test goes on after the counter asks to end the run; the request
        // is then read through runEndRequested().
        setEndRunHookForTests([] {});
        setScreenShowHook([this](QWidget* w, bool modal) {
            // Stands in for the password screen: Acesso[0] holds the code being asked, Acesso[1]
            // takes the verdict and Acesso[2] the text for the user. It returns early, so "Senha"
            // lands in asked and does not show up in opened.
            if (w->objectName() == "Senha") {
                asked.push_back(Acesso[0].toInt());
                Acesso[1] = grant;
                Acesso[2] = grant ? "ACESSO LIBERADO" : "SENHA INCORRETA";
                return true;
            }
            opened << w->objectName();
            EXPECT_TRUE(modal) << w->objectName().toStdString();
            // Runs while the counter is still inside its call to show the dialog, which lets a
            // test act as if the dialog were open.
            if (insideDialog)
                insideDialog(w);
            // Parametro is shared by the whole program, so the value is copied at the moment the
            // price screen would appear, before later code can change it.
            if (w->objectName() == "TOTEM_PRECO")
                slotsAtPriceScreen = Parametro[1].toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The screen goes first, while the hooks are still in place. The show hook captures this
        // fixture, so it must be removed before the fixture is destroyed.
        screen.reset();
        setScreenShowHook(nullptr);
        setEndRunHookForTests({});
        StorePricesTest::TearDown();
    }
    // Creates and activates the window, then lets Qt deliver the pending events. Without
    // activation the hasFocus() checks would fail, since a widget has focus only in the active
    // window.
    CONSULTA* open()
    {
        screen = std::make_unique<CONSULTA>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        screen->activateWindow();
        QApplication::processEvents();
        return screen.get();
    }
    template <typename T = QWidget>
    T* control(const QString& name)
    {
        return child<T>(screen.get(), name);
    }
    // sendEvent() delivers the key at once, so its effects can be checked on the next line.
    // Without a target the key goes to the search box.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* target = nullptr)
    {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(target ? target : control<QLineEdit>("Text1"), &press);
    }
    // Replaces the whole text in one step and presses Enter. No key event is sent for the letters,
    // so the conversion to capitals while typing is not exercised here.
    void type(const QString& text)
    {
        auto* box = control<QLineEdit>("Text1");
        box->setFocus();
        box->setText(text);
        key(Qt::Key_Return);
    }
    // Turns a table's code into the expected list of prompts: -1 gives an empty list, 12 gives
    // {12}. 0 is a real code and gives {0}.
    static std::vector<int> codes(int code) { return code < 0 ? std::vector<int>() : std::vector<int>{code}; }
    // Sends the double-click event alone, without the presses and releases that come with it from
    // a real mouse.
    static void doubleClick(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    TempProgramFolder folder;
    ScriptedUi ui;
    std::unique_ptr<CONSULTA> screen;
    // Object names of the screens shown, in order, without the password screen. It grows until a
    // test clears it.
    QStringList opened;
    // Access codes asked at the password screen, in order.
    std::vector<int> asked;
    bool grant = true;
    QString slotsAtPriceScreen;
    // Optional action run inside the show hook with the dialog being opened; empty in tests that
    // do not need it.
    std::function<void(QWidget*)> insideDialog;
};

TEST_F(Counter_, LoadingShowsStoreVersionListsAndFocusesTheSearchBox)
{
    // Inserted before open() because the lists are filled while loading. The promotion runs from
    // the 18th to the 20th and the clock stands on the 18th, so it counts as current and active
    // today but not as ending today.
    execProdutos("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, DataInicio, DataFinal, Exibe, loja)"
                 " VALUES ('1', 'RACAO', 'PAGLEV', '2026-03-18', '2026-03-20', 1, '03,')");
    open();
    EXPECT_EQ(screen->windowTitle(), "CONSULTA");
    EXPECT_EQ(control<QLabel>("Label3")->text(), "3-LJ03 VILA NOVA");
    EXPECT_TRUE(control<QLabel>("Label2(1)")->text().startsWith("V. "));
    EXPECT_EQ(control<QLabel>("Label14")->text(), "Promoções Vigentes (1)");
    EXPECT_EQ(control<QLabel>("Label15")->text(), "Ativas Hoje (1)");
    EXPECT_EQ(control<QLabel>("Label16")->text(), "Encerram Hoje (0)");
    // Row 0 is the header, so the first promotion is in row 1. Its type PAGLEV is shown as a
    // readable text.
    EXPECT_EQ(control<QTableWidget>("Flex1")->item(1, 2)->text(), "PAGUE X LEVE Y");
    EXPECT_EQ(control<QTableWidget>("Flex1")->item(0, 3)->text(), "'X'");
    EXPECT_TRUE(control<QLineEdit>("Text1")->hasFocus());
    EXPECT_FALSE(control<QTimer>("Timer15")->isActive());
    EXPECT_FALSE(control<QTimer>("Timer8")->isActive());
    EXPECT_TRUE(control<QTimer>("Timer10")->isActive());
    // isVisibleTo() tells whether the widget would show with its window, so it looks at the
    // widget's own state and not at the window's.
    EXPECT_FALSE(control("cmd_CODBAR")->isVisibleTo(screen.get()));
    EXPECT_FALSE(control("cmd_GONDOLAS")->isVisibleTo(screen.get()));
    // Refreshed lists leave no row of the previous run.
    truncateTables({"faunoradb2.promocoes"});
    screen->CarregaListasPromocao();
    // The one row left is the header.
    EXPECT_EQ(control<QTableWidget>("Flex1")->rowCount(), 1);
    EXPECT_EQ(control<QLabel>("Label14")->text(), "Promoções Vigentes (0)");
}

TEST_F(Counter_, FunctionKeysAskIdentificationWhereTheTableSays)
{
    open();
    const struct {
        int key;
        int code;  // -1: no prompt
        const char* opens;
    } cases[] = {
        {Qt::Key_F1, 0, "frm_AgendaLoja"},
        {Qt::Key_F5, 0, "frm_AgendaLoja_Vet"},
        {Qt::Key_F9, 0, "Pedido"},
        {Qt::Key_F11, -1, "TABELA_TOSA"},
    };
    for (const auto& c : cases) {
        asked.clear();
        opened.clear();
        // Focus is moved away first; otherwise finding it in the search box afterwards would prove
        // nothing.
        control("Text2")->setFocus();
        // The key is sent to Text2, so the function keys must work from a control other than the
        // search box.
        key(c.key, Qt::NoModifier, control("Text2"));
        EXPECT_EQ(asked, codes(c.code)) << c.opens;
        EXPECT_EQ(opened, QStringList{c.opens});
        EXPECT_TRUE(control<QLineEdit>("Text1")->hasFocus()) << "idle layout: focus in the search box";
        EXPECT_TRUE(control("image_banner2")->isVisibleTo(screen.get()));
    }
    // Refused: the message under "CONTROLE DE ACESSO", nothing opens.
    grant = false;
    opened.clear();
    key(Qt::Key_F9);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_FALSE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO");
    EXPECT_EQ(ui.msgBoxes().last().prompt, "SENHA INCORRETA");
    EXPECT_EQ(ui.msgBoxes().last().buttons, vbExclamation);
    // Keys of the legend without an action open nothing; F12 ends the run.
    ui.clear();
    // Access is still refused at this point, so a key that asked for identification would leave a
    // message box behind. The empty list shows that none of them does.
    for (int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F10})
        key(k);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    // Checked before F12 as well, so that the request to end can only come from that key.
    EXPECT_FALSE(runEndRequested());
    key(Qt::Key_F12);
    EXPECT_TRUE(runEndRequested());
}

TEST_F(Counter_, KeysOfTheDialogsOpenedFromTheCounterStayTheirs)
{
    open();
    // Makes the dialog a real active window with focus in its own box, then sends it keys that
    // mean something on the counter: F9 and F11 would open screens and F12 would end the run.
    insideDialog = [this](QWidget* dialog) {
        auto* box = new QLineEdit(dialog);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        box->setFocus();
        QApplication::processEvents();
        for (int k : {Qt::Key_F9, Qt::Key_F11, Qt::Key_F12})
            key(k, Qt::NoModifier, box);
        dialog->hide();
        // Hands activation back to the counter before the hook returns, as closing a modal dialog
        // would.
        QApplication::setActiveWindow(screen.get());
    };
    key(Qt::Key_F9);
    // Only the outer F9 counts: one screen opened, although the dialog received F9 again and F11.
    EXPECT_EQ(opened, QStringList{"Pedido"});
    EXPECT_FALSE(runEndRequested());
}

TEST_F(Counter_, ButtonsAskTheirCodesAndPutTheFocusBack)
{
    open();
    const struct {
        const char* button;
        int code;  // -1: no prompt
        const char* opens;
        // Where the focus should end depends on the verdict. CMD_RECEBER returns it to the search
        // box only when granted, CMD_FIDELIDADE in both cases, Command2 in neither.
        bool focusWhenGranted, focusWhenRefused;
    } cases[] = {
        {"CMD_RECEBER", 12, "RECEBIMENTO_VET", true, false},
        {"CMD_FECHA_CAIXA", 12, "RECEBIMENTO_CAIXA", true, false},
        {"CMD_FIDELIDADE", 0, "TOTEM_CADASTRO_PRE", true, true},
        {"Command2", -1, "AlteracaoPreco", false, false},
        {"Command4", 0, "Func_Senha", true, true},
        {"cmd_GERENCIAL", 26, "Func_Cadastro", true, true},
        {"cmd_CODBAR", 0, "codbar1", true, true},
        {"cmd_GONDOLAS", 0, "GONDOLA1", true, true},
    };
    // The whole table runs twice, first with access granted and then refused, on the same open
    // screen; the records are therefore cleared for each button.
    for (bool granted : {true, false}) {
        grant = granted;
        for (const auto& c : cases) {
            asked.clear();
            opened.clear();
            ui.clear();
            control("Text2")->setFocus();
            // click() works on a hidden button too, so cmd_CODBAR and cmd_GONDOLAS can be tested
            // although loading hides them.
            control<QPushButton>(c.button)->click();
            EXPECT_EQ(asked, codes(c.code)) << c.button;
            // A button without a prompt (-1) opens its screen in the refused round as well, and
            // then no message is expected.
            const bool opens = granted || c.code < 0;
            EXPECT_EQ(opened, opens ? QStringList{c.opens} : QStringList()) << c.button;
            const bool refused = !opens;
            EXPECT_EQ(ui.msgBoxes().size(), refused ? 1 : 0) << c.button;
            const bool focus = granted ? c.focusWhenGranted : c.focusWhenRefused;
            EXPECT_EQ(control("Text1")->hasFocus(), focus) << c.button << (granted ? " granted" : " refused");
        }
    }
    EXPECT_FALSE(runEndRequested());
    control<QPushButton>("CMD_SAIR")->click();
    EXPECT_TRUE(runEndRequested());
    opened.clear();
    control<QPushButton>("Command3")->click();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Counter_, PhoneBookOnDoubleClickWithoutCheck)
{
    open();
    doubleClick(control("Image16"));
    EXPECT_EQ(opened, QStringList{"ListaTelefonica"});
    EXPECT_TRUE(asked.empty());
}

TEST_F(Counter_, SearchBoxUpperCasesAndShowsThePriceScreen)
{
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, unidade) VALUES (7, '7891', 'RACAO GATOS', 9.9, 'UN')");
    open();
    auto* box = control<QLineEdit>("Text1");
    box->setFocus();
    for (QChar c : QString("agenda nova")) {
        // Each letter travels as the event's text with an unknown key code, so the capitals must
        // come from the text and not from the key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
        QApplication::sendEvent(box, &press);
    }
    EXPECT_EQ(box->text(), "AGENDA NOVA") << "typed letters become capitals";
    key(Qt::Key_Return);
    // "AGENDA NOVA" is treated as a command that opens the Agenda screen, not as a product search.
    EXPECT_EQ(opened, QStringList{"Agenda"});
    EXPECT_EQ(box->text(), "AGENDA NOVA");  // stays in the box
    opened.clear();
    // 7891 is the product's cod_alt, not its codigo, which is 7.
    type("7891");
    EXPECT_EQ(opened, QStringList{"TOTEM_PRECO"});
    EXPECT_EQ(slotsAtPriceScreen, "RACAO GATOS");
    EXPECT_EQ(box->text(), "");
    opened.clear();
    // Text that matches neither a command nor a product just empties the box: no screen and no
    // message.
    type("NADA DISSO");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(box->text(), "");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

// Adds the clinic's message table to the counter fixture, with one helper to write messages and
// one to count those unread.
class CounterClinic_ : public Counter_ {
protected:
    // Status 0 is unread, 1 is read. Every message gets the same date and time, so only the text
    // tells them apart.
    void message(const QString& text, int status = 0)
    {
        LocalDb db("HIST_VET");
        db.execute("INSERT INTO msgcx (mensagem, data, hora, status) VALUES (?, '2026-03-18', '10:15:00', ?)", {text, status});
    }
    // Counts in the database rather than on the screen, so it shows whether a reading was really
    // saved.
    static int unread()
    {
        LocalDb db("HIST_VET");
        return db.scalar("SELECT COUNT(*) FROM msgcx WHERE status = 0").toInt();
    }
};

TEST_F(CounterClinic_, DoubleClickReadsOneMessageAndMarksItReadOnlyOnOk)
{
    open();
    auto* label = control<QLabel>("Label11");
    doubleClick(label);  // nothing unread: nothing happens
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_TRUE(control<QTimer>("Timer9")->isActive());

    message("PRIMEIRA");
    message("SEGUNDA");
    message("TERCEIRA");
    ui.answerMsgBox(vbCancel);
    doubleClick(label);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    // The date is stored as 2026-03-18 and shown as 18/03/2026. The line breaks are "\n\r", in
    // that order, and are compared literally.
    const QString expected = QStringLiteral("Clinica Veterinaria diz: \n\r\n\rPRIMEIRA\n\r\n\r\n\rData: 18/03/2026      Hora: 10:15:00"
                                            "\n\r\n\r[OK] -> Confirma Leitura da Mensagem\n\r"
                                            "[CANCEL] -> Mantem Mensagem como 'NÃO LIDA'");
    EXPECT_EQ(ui.msgBoxes()[0].prompt, expected);
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbOKCancel);
    // Opening the message stops Timer9 even when the user cancels; only the status in the table
    // depends on the answer.
    EXPECT_FALSE(control<QTimer>("Timer9")->isActive());
    // Cancel leaves the message unread, so the next double-click shows the first one again.
    EXPECT_EQ(unread(), 3);

    ui.answerMsgBox(vbOK);
    doubleClick(label);
    EXPECT_EQ(unread(), 2);
    ui.answerMsgBox(vbOK);
    doubleClick(label);
    // PRIMEIRA was confirmed and is no longer offered, so the next unread message comes up. Each
    // double-click handles one: the count goes 3, 2, 1.
    EXPECT_TRUE(ui.msgBoxes().last().prompt.contains("SEGUNDA"));
    EXPECT_EQ(unread(), 1);
}

TEST_F(CounterClinic_, ClinicTickCountsAndLightsTheStoreStatus)
{
    message("A");
    // Already read, so the label must count 1 and not 2.
    message("B", 1);
    {
        LocalDb db("PONTO_2008");
        // The screen belongs to store 3, whose status is 2. The row for store 12 has a different
        // status, so taking the wrong row would light something else.
        db.execute("INSERT INTO STATUS_VET (Loja, status) VALUES ('12', 3), ('3', 2)");
    }
    open();
    // Fires the timer's signal by hand. The direct connection runs the handlers before the call
    // returns, so there is no waiting for the interval.
    QMetaObject::invokeMethod(control<QTimer>("Timer8"), "timeout", Qt::DirectConnection);
    EXPECT_EQ(control<QLabel>("Label11")->text(), "Mensagens da Clinica: 1");
    EXPECT_TRUE(control<QTimer>("Timer9")->isActive());
    EXPECT_EQ(control<QLabel>("Label_status2")->palette().color(QPalette::WindowText), QColor(0xff, 0xff, 0));
    EXPECT_EQ(control<QLabel>("Label_status1")->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
}

TEST_F(Counter_, AbreArquivoLinesAndHiddenPanel)
{
    open();
    QFile f(folder.filePath("dois.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\r\n");
    f.close();
    // Every line is preceded by a line break, and the break at the end of the file adds no empty
    // line: "a" and "b" give "\r\na\r\nb".
    EXPECT_EQ(CONSULTA::AbreArquivo(f.fileName()), "\r\na\r\nb");
    QFile cr(folder.filePath("cr.txt"));
    ASSERT_TRUE(cr.open(QIODevice::WriteOnly));
    // The byte E7 is ç in Windows-1252; read as UTF-8 it would not be a valid character.
    cr.write("x\ry\xe7");  // CR alone ends a line; Windows-1252 text
    cr.close();
    EXPECT_EQ(CONSULTA::AbreArquivo(cr.fileName()), QString::fromUtf8("\r\nx\r\nyç"));
    QFile empty(folder.filePath("vazio.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(CONSULTA::AbreArquivo(empty.fileName()), "");
    // An empty file gives an empty text, but a missing one is an exception, so callers can tell
    // them apart.
    EXPECT_THROW(CONSULTA::AbreArquivo(folder.filePath("naoexiste.txt")), std::exception);

    // "True" with an empty description hides the panel and shows the banner.
    screen->ExibePainelPreco("True");
    EXPECT_FALSE(control("Label7(1)")->isVisibleTo(screen.get()));
    EXPECT_FALSE(control("DBGrid1")->isVisibleTo(screen.get()));
    EXPECT_TRUE(control("image_banner2")->isVisibleTo(screen.get()));
    EXPECT_FALSE(control<QTimer>("Timer7")->isActive());
    // The same call with a description present now shows the panel, hides the banner and starts
    // Timer7.
    control<QLabel>("Label7(2)")->setText("RACAO");
    screen->ExibePainelPreco("True");
    EXPECT_TRUE(control("Label7(1)")->isVisibleTo(screen.get()));
    EXPECT_FALSE(control("image_banner2")->isVisibleTo(screen.get()));
    EXPECT_TRUE(control<QTimer>("Timer7")->isActive());

    // Keys in the panel's grid: any key restarts the idle count, Enter returns to the idle layout.
    control<QTimer>("Timer7")->stop();
    // The timer was stopped just before, so finding it active shows that the key started it.
    key(Qt::Key_Down, Qt::NoModifier, control("DBGrid1"));
    EXPECT_TRUE(control<QTimer>("Timer7")->isActive());
    // Puts the layout and the focus in the opposite state, so the checks after Enter prove that
    // Enter restored them.
    control("Flex2")->hide();
    control("Text2")->setFocus();
    key(Qt::Key_Return, Qt::NoModifier, control("DBGrid1"));
    EXPECT_FALSE(control<QTimer>("Timer7")->isActive());
    EXPECT_FALSE(control("DBGrid1")->isVisibleTo(screen.get()));
    EXPECT_FALSE(control("Label7(1)")->isVisibleTo(screen.get()));
    EXPECT_TRUE(control("Flex2")->isVisibleTo(screen.get()));
    EXPECT_TRUE(control<QLineEdit>("Text1")->hasFocus());
}

TEST_F(Counter_, BannerAtLoadingAndIdlePictureOnKeys)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The pictures must be in the program folder before open(), which loads the banner. Numbers 1
    // and 3 exist and 2 is left out on purpose.
    img.save(folder.filePath("banner1.jpg"));
    img.save(folder.filePath("banner3.jpg"));
    open();
    EXPECT_EQ(screen->bannerNumber(), 1);  // banner2.jpg missing: back to 1
    EXPECT_FALSE(control<QLabel>("image_banner2")->pixmap().isNull());
    screen->TrocaBanner();
    EXPECT_EQ(screen->bannerNumber(), 1);  // the cycle never gets past the missing banner2.jpg
    // Timer5 brings up the idle picture and Timer4 runs while it shows. Any ordinary key, here A,
    // reverses this: picture hidden, Timer4 stopped, Timer5 counting again.
    QMetaObject::invokeMethod(control<QTimer>("Timer5"), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(control("Image2")->isVisibleTo(screen.get()));
    EXPECT_TRUE(control<QTimer>("Timer4")->isActive());
    key(Qt::Key_A);
    EXPECT_FALSE(control("Image2")->isVisibleTo(screen.get()));
    EXPECT_FALSE(control<QTimer>("Timer4")->isActive());
    EXPECT_TRUE(control<QTimer>("Timer5")->isActive());
}

TEST_F(Counter_, TimeClockRoutineEmptiesTheBoxConfirmsAndPaintsTheBoard)
{
    {
        LocalDb db("PONTO_2008");
        db.execute("INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, ID, STATUS) VALUES"
                   " (1, 'MARIA APARECIDA', 'MA01', 'F'), (2, 'JOAO', 'JO02', 'T')");
    }
    open();
    auto* box = control<QLineEdit>("Text1");
    // An identification that matches nobody leaves the box as it is and shows no message, so the
    // text stays available to other uses of the box.
    box->setText("NINGUEM");
    screen->RegistraPonto();
    EXPECT_EQ(box->text(), "NINGUEM");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    // The stored ID is JO02; the lower-case text must find it too.
    box->setText("jo02");
    screen->RegistraPonto();
    EXPECT_EQ(box->text(), "");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("JOAO\r\n"));
    // JOAO starts with status T, so this entry is recorded as an exit.
    EXPECT_TRUE(ui.lastPrompt().endsWith("'SAIDA'"));
    auto* first = screen->findChild<QLabel*>("Label_PONTO(0)");
    ASSERT_NE(first, nullptr);
    // The board keeps the first nine characters, the space included: "MARIA APARECIDA" becomes
    // "MARIA APA".
    EXPECT_EQ(first->text(), "MARIA APA");
    EXPECT_EQ(first->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // JOAO is now painted like MARIA, who had status F from the start, so the board was redrawn
    // after his exit.
    EXPECT_EQ(control<QLabel>("Label_PONTO(1)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The labels are filled in and coloured even while hidden, so their content can be checked
    // without showing the board.
    EXPECT_FALSE(first->isVisibleTo(screen.get()));
}

TEST_F(Counter_, ClockTickRefreshesWhenTheTenMinuteSlotChanges)
{
    open();
    EXPECT_EQ(control<QLabel>("Label14")->text(), "Promoções Vigentes (0)");
    // Inserted after open(), so the lists cannot know it until a refresh reads the table again.
    execProdutos("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, DataInicio, DataFinal, Exibe, loja)"
                 " VALUES ('1', 'RACAO', 'PAGLEV', '2026-03-18', '2026-03-20', 1, '03,')");
    // Sets the clock before firing the timer, because the handler reads the time when it runs.
    auto tick = [this](const char* time) {
        setClockForTests(QDateTime(QDate(2026, 3, 18), QTime::fromString(time, "HH:mm:ss")));
        QMetaObject::invokeMethod(control<QTimer>("Timer10"), "timeout", Qt::DirectConnection);
    };
    tick("14:39:59");  // same slot as the opening (14:33:20)
    EXPECT_EQ(control<QLabel>("Label12")->text(), "14:39:59");
    // The new row is already in the table, but 14:39 is in the same ten-minute slot as 14:33, so
    // nothing is read again.
    EXPECT_EQ(control<QLabel>("Label14")->text(), "Promoções Vigentes (0)");
    // The slot changes from 14:30 to 14:40. Comparing slots rather than waiting for exactly
    // 14:40:00 means a tick two seconds late is not missed.
    tick("14:40:02");  // a late tick still refreshes
    EXPECT_EQ(control<QLabel>("Label14")->text(), "Promoções Vigentes (1)");
    EXPECT_EQ(control<QTableWidget>("Flex1")->rowCount(), 2);
}

} // namespace
