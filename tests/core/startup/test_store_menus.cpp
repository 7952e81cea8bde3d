// The floating store menu and the store chooser under the offscreen platform, over the test
// database (StoreChainTest over CoreDbTest and CentralDbTest).
#include "core/startup/COLETOR_MENU_LOJA.h"
#include "core/startup/COLETOR_MENU_LOJA_ESCOLHE.h"
#include "core/ProcessContext.h"
#include "core/startup/SempreVisivel.h"
#include "core/startup/StoreLookup.h"
#include "test_startup_support.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// Works the real store menu and chooser without a person: press() and loseFocus() send events
// straight to a widget, and buttons are found by object name and clicked. A test sets globals such
// as numLoja and letraLoja before it builds a menu, because the constructor chooses by them
// between a locked store text and a list of stores. Afterwards it reads the same globals, the
// recorded shows, the answered message boxes and the end-run flag. The last test needs no database
// and checks how a plain window enters and leaves the top-most band.
void press(QWidget* target, int key)
{
    // Return carries its "\r" as a real key press does. sendEvent() delivers at once and does not
    // take the event over, so it may live on the stack and the outcome can be checked on the next
    // line.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : QString());
    QApplication::sendEvent(target, &down);
}

void loseFocus(QWidget* target)
{
    // Sent by hand, so that no window has to be active and the widget need not have had the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(target, &out);
}

// The seeded chain with probes for the screens that the tool buttons open, and short ways to reach
// the widgets by name.
class StoreMenusTest : public StoreChainTest {
protected:
    void SetUp() override
    {
        StoreChainTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"codbar1", "ConsultaPreco", "GONDOLA1", "ValidaXML", "EcommercePedidos"})
            registerProbeScreen(name);
    }

    std::unique_ptr<COLETOR_MENU_LOJA> openMenu()
    {
        auto menu = std::make_unique<COLETOR_MENU_LOJA>();
        // The unique_ptr owns the menu; if closing deleted it as well, it would be deleted twice.
        menu->setAttribute(Qt::WA_DeleteOnClose, false);
        return menu;
    }
    static QComboBox* combo(QWidget* w) { return w->findChild<QComboBox*>("Combo1"); }
    static QPushButton* button(QWidget* w, const QString& name) { return w->findChild<QPushButton*>(name); }
    // The number is part of the object name, as in "cmd_Tela(5)". A name that does not exist gives
    // null.
    static QPushButton* tool(QWidget* w, int i) { return button(w, QStringLiteral("cmd_Tela(%1)").arg(i)); }
};

} // namespace

TEST_F(StoreMenusTest, MenuButtonsCaptionsAndLook)
{
    numLoja = 1;
    auto menu = openMenu();
    EXPECT_EQ(menu->windowTitle(), "Versão: 5.1.971  -  Menu de Lojas");
    EXPECT_TRUE(menu->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(menu->testAttribute(Qt::WA_QuitOnClose)); // keeps the run alive
    // Hidden and enabled are separate states: TOTEM is hidden but enabled, while the five other
    // hidden buttons are disabled too.
    const struct { int index; const char* caption; bool hidden; bool enabled; } buttons[] = {
        {0, "COD.BARRA", false, true}, {1, "CONSULTA PREÇO", false, true}, {2, "GONDOLAS", false, true},
        {3, "FIDELIDADE", false, true}, {4, "TOTEM", true, true}, {5, "PEDIDOS", false, true},
        {6, "VALIDA XML", false, true}, {7, "VALIDA COLETOR", false, true}, {8, "QUADRANTE", false, true},
        {9, "CONSULTA CLIENTE", true, false}, {10, "CONSULTA ESTOQUE", true, false}, {11, "DELIVERY", false, true},
        {12, "RECEBER SERVICO", true, false}, {13, "FECHAR CAIXA SERVICO", true, false},
        {14, "ALTERACOES DE PRECO", false, true}, {15, "GERENCIAL", true, false}, {16, "SOLICITAR DESCONTO", false, true},
    };
    for (const auto& b : buttons) {
        QPushButton* t = tool(menu.get(), b.index);
        ASSERT_NE(t, nullptr) << b.index;
        EXPECT_EQ(t->text(), QString::fromUtf8(b.caption));
        // The menu is not shown here, so isVisible() would be false for every button; isHidden()
        // tells which ones were hidden on purpose.
        EXPECT_EQ(t->isHidden(), b.hidden) << b.index;
        EXPECT_EQ(t->isEnabled(), b.enabled) << b.index;
    }
    EXPECT_EQ(button(menu.get(), "Command6")->text(), "SAIR");
    EXPECT_EQ(button(menu.get(), "CMD_ABRE")->text(), "BN");
}

TEST_F(StoreMenusTest, StoreComputerShowsItsStoreLockedAndKeepsIt)
{
    // The four values as start-up leaves them for store B.
    numLoja = 2;
    lojaSelecionada = 2;
    nomeLive = "LJ02 JARDIM";
    letraLoja = "B";
    auto menu = openMenu();
    EXPECT_EQ(combo(menu.get())->currentText(), "JARDIM");
    // The name is plain text in a list without rows, so no other store can be picked.
    EXPECT_EQ(combo(menu.get())->count(), 0);
    EXPECT_TRUE(combo(menu.get())->lineEdit()->isReadOnly());

    tool(menu.get(), 0)->click();
    EXPECT_EQ(recorder.shows, QStringList{"codbar1"});
    EXPECT_EQ(numLoja, 2);
    EXPECT_EQ(nomeLive, "LJ02 JARDIM");
    EXPECT_EQ(letraLoja, "B");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_TRUE(menu->isFolded()); // a tool button folds the menu at once
}

TEST_F(StoreMenusTest, HeadOfficeListsStoresAndChangesTheStore)
{
    numLoja = 99;
    auto menu = openMenu();
    QComboBox* list = combo(menu.get());
    // Ativo >= 0, by name; the head office's row is the starting text.
    EXPECT_EQ(list->count(), 5);
    // Five of the six service rows: FECHADA has Ativo -1 and is left out, while a row with 0, such
    // as VILA NOVA, stays. Sorted by name, SEM LETRA comes fourth and VILA NOVA last.
    EXPECT_EQ(list->itemText(0), "CENTRO");
    EXPECT_EQ(list->itemText(4), "VILA NOVA");
    EXPECT_EQ(list->currentText(), "ESCRITORIO");

    // Setting the text alone does not change the store; the list losing the focus does.
    list->setEditText("VILA NOVA");
    loseFocus(list);
    EXPECT_EQ(numLoja, 3);
    EXPECT_EQ(lojaSelecionada, 3);
    EXPECT_EQ(nomeLive, "LJ03 VILA"); // the ERP name, as the stores' screens expect
    EXPECT_EQ(letraLoja, "C");

    // A store of the service list that nomeLoja does not hold: the previous store's letter is gone,
    // so "PEDIDOS" starts no order manager for that store but says the store is not found.
    ProgramStarts starts;
    list->setEditText("SEM LETRA");
    loseFocus(list);
    EXPECT_EQ(numLoja, 7);
    EXPECT_EQ(letraLoja, "");
    // Losing the focus says nothing about the missing letter; the message comes with the button
    // below.
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    tool(menu.get(), 5)->click();
    EXPECT_TRUE(starts.starts.isEmpty());
    EXPECT_EQ(ui.prompts(), QStringList{"Loja não encontrada"});
}

TEST_F(StoreMenusTest, UnknownStoreTextStillOpensTheScreenForTheCurrentStore)
{
    numLoja = 99;
    auto menu = openMenu();
    // Changed after the menu was built, so the list can still be edited as at the head office
    // while the current store is 1.
    numLoja = 1;
    combo(menu.get())->setEditText("LOJA NENHUMA");
    tool(menu.get(), 2)->click();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Loja não encontrada");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbCritical));
    // The message does not stop the button: the screen opens, and the store stays 1.
    EXPECT_EQ(recorder.shows, QStringList{"GONDOLA1"});
    EXPECT_EQ(numLoja, 1);
}

TEST_F(StoreMenusTest, AToolAlreadyOpenComesToTheFrontInsteadOfASecondCopy)
{
    numLoja = 1;
    // Lets the screens really open, since the test turns on whether one is open or closed; by
    // default they are only recorded.
    recorder.showModeless = true;
    auto menu = openMenu();
    tool(menu.get(), 6)->click();
    ASSERT_NE(recorder.lastModeless(), nullptr);
    tool(menu.get(), 6)->click();
    EXPECT_EQ(recorder.shows, QStringList{"ValidaXML"});
    recorder.lastModeless()->close();
    tool(menu.get(), 6)->click();
    EXPECT_EQ(recorder.shows, QStringList({"ValidaXML", "ValidaXML"})) << "a closed one opens anew";
}

TEST_F(StoreMenusTest, ServiceReceivingAndClosingButtonsAskCode12First)
{
    const std::pair<int, const char*> buttons[] = {{12, "RECEBIMENTO_VET"}, {13, "RECEBIMENTO_CAIXA"}};
    for (const auto& [index, screen] : buttons) {
        registerProbeScreen(screen);
        auto menu = openMenu();
        tool(menu.get(), index)->setEnabled(true); // hidden and disabled today; should it ever show
        bool grant = false;
        recorder.shows.clear();
        // Plays the password screen by writing its answer into Acesso. It holds grant by
        // reference, so the second click gets another answer from the same function.
        recorder.driveModal = [&grant](QWidget*) {
            Acesso[1] = grant;
            Acesso[2] = QStringLiteral("ACESSO NEGADO - RESTR.12");
        };
        tool(menu.get(), index)->click();
        EXPECT_EQ(recorder.shows, QStringList{"Senha!"}) << index;
        // The menu puts the code it asks for in Acesso[0] before the password screen is shown.
        EXPECT_EQ(Acesso[0].toInt(), 12);
        ASSERT_FALSE(ui.msgBoxes().isEmpty());
        EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.12");
        EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO");

        // The refusal text is still written to Acesso[2], but once Acesso[1] is true the tool
        // opens.
        grant = true;
        recorder.shows.clear();
        tool(menu.get(), index)->click();
        EXPECT_EQ(recorder.shows, (QStringList{"Senha!", screen})) << index;
    }
}

TEST_F(StoreMenusTest, EmptyCommandLineMenuHasAnEmptyLockedList)
{
    // No store is set, so numLoja is 0, as after a start with an empty command line.
    auto menu = openMenu();
    EXPECT_EQ(combo(menu.get())->currentText(), "");
    EXPECT_TRUE(combo(menu.get())->lineEdit()->isReadOnly());
    // An empty text is treated like an unknown name: the message comes first, then the screen
    // opens all the same.
    tool(menu.get(), 1)->click();
    EXPECT_EQ(ui.prompts(), QStringList{"Loja não encontrada"});
    EXPECT_EQ(recorder.shows, QStringList{"ConsultaPreco"});
    EXPECT_EQ(numLoja, 0);
}

TEST_F(StoreMenusTest, OrdersButtonStartsASecondCopyForTheStoreLetter)
{
    // Records the program and its arguments, so no second copy really starts.
    ProgramStarts starts;
    numLoja = 1;
    letraLoja = "A";
    auto menu = openMenu();
    tool(menu.get(), 5)->click();
    ASSERT_EQ(starts.starts.size(), 1);
    // The store letter goes in front of "E5L"; start-up would read "AE5L" as store A and mode E.
    EXPECT_EQ(starts.starts[0], (QStringList{ownExecutable(), "AE5L"}));
    EXPECT_TRUE(recorder.shows.isEmpty());

    // A letter that is not one letter or digit starts nothing.
    for (const QString& bad : {QString(""), QString("A B"), QString("-"), QString("AB")}) {
        // Anything but one character would shift the mode: "AB" would give "ABE5L", read as mode
        // B, and an empty letter "E5L", read as store E and mode 5.
        letraLoja = bad;
        EXPECT_EQ(orderManagerCommand(), "") << bad.toStdString();
    }
    // The comma expression assigns the letter before the command is built from it.
    EXPECT_EQ((letraLoja = "7", orderManagerCommand()), "7E5L");
}

TEST_F(StoreMenusTest, FoldsAfterTenSecondsAndUnfoldsOnTheButton)
{
    numLoja = 1;
    auto menu = openMenu();
    auto* timer = menu->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_FALSE(menu->isFolded());

    // Shortened from ten seconds to 20 ms. waitMs() runs an event loop, which the timer needs in
    // order to fire; a plain sleep would leave the menu open.
    timer->setInterval(20);
    timer->start();
    waitMs(150);
    EXPECT_TRUE(menu->isFolded());
    // Folding stops the timer, and unfolding starts it again.
    EXPECT_FALSE(timer->isActive());

    // The button works both ways. No event loop runs between these clicks, so the short timer
    // cannot fold the menu in between.
    button(menu.get(), "CMD_ABRE")->click();
    EXPECT_FALSE(menu->isFolded());
    EXPECT_TRUE(timer->isActive());
    button(menu.get(), "CMD_ABRE")->click();
    EXPECT_TRUE(menu->isFolded());
}

TEST_F(StoreMenusTest, EnterSelectsTheStoreAndClosesTheMenu)
{
    numLoja = 99;
    // Held by a bare pointer, because this menu deletes itself when it closes.
    auto* menu = new COLETOR_MENU_LOJA();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    // Turns null when the menu is deleted, which a bare pointer would not show.
    QPointer<COLETOR_MENU_LOJA> guard(menu);
    combo(menu)->setEditText("NAO EXISTE");
    press(combo(menu), Qt::Key_Return);
    EXPECT_EQ(ui.prompts(), QStringList{"Loja não encontrada"});
    EXPECT_TRUE(menu->isVisible());

    combo(menu)->setEditText("JARDIM");
    press(combo(menu), Qt::Key_Return);
    EXPECT_EQ(numLoja, 2);
    EXPECT_EQ(lojaSelecionada, 2);
    // Closing only posts the deletion, and no event loop runs here, so the posted deletions are
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(StoreMenusTest, EscAndSairEndTheRun)
{
    numLoja = 1;
    auto menu = openMenu();
    // Sent to a tool button rather than to the menu itself, so Esc has to work with the focus on a
    // button too.
    press(tool(menu.get(), 0), Qt::Key_Escape);
    EXPECT_TRUE(endRun.ended());
    EXPECT_TRUE(recorder.shows.isEmpty());

    EndRunCatcher again;
    button(menu.get(), "Command6")->click();
    EXPECT_TRUE(again.ended());

    EndRunCatcher inChooser;
    COLETOR_MENU_LOJA_ESCOLHE chooser;
    press(combo(&chooser), Qt::Key_Escape);
    EXPECT_TRUE(inChooser.ended());

    // Closed by the window manager (Alt+F4), the chooser ends the run too, not going on with no store.
    EndRunCatcher closed;
    COLETOR_MENU_LOJA_ESCOLHE closedChooser;
    closedChooser.show();
    closedChooser.close();
    EXPECT_TRUE(closed.ended());
}

TEST_F(StoreMenusTest, ChooserListsStoresAndSetsTheChosenOne)
{
    COLETOR_MENU_LOJA_ESCOLHE chooser;
    EXPECT_EQ(chooser.windowTitle(), "Versão: 5.1.971  -  Menu de Lojas");
    EXPECT_TRUE(chooser.windowFlags() & Qt::WindowStaysOnTopHint);
    // The chooser lists the stores although numLoja is 0, where the menu would show an empty
    // locked text.
    EXPECT_EQ(combo(&chooser)->count(), 5);
    EXPECT_EQ(combo(&chooser)->currentText(), "ESCRITORIO");
    EXPECT_EQ(button(&chooser, "cmd_Entrar")->text(), "ACESSAR");

    // An empty text, and a store that is not listed (Ativo < 0), are not found; the chooser stays.
    for (const QString& text : {QString(""), QString("FECHADA")}) {
        combo(&chooser)->setEditText(text);
        button(&chooser, "cmd_Entrar")->click();
        // Still the starting value of a dialog that nobody has accepted.
        EXPECT_EQ(chooser.result(), 0);
    }
    EXPECT_EQ(ui.prompts(), (QStringList{"Loja não encontrada", "Loja não encontrada"}));
    // Neither failed attempt touched the store number.
    EXPECT_EQ(numLoja, 0);

    // Two ways to choose, with different effects: losing the focus on CENTRO reads letter A, while
    // Return on JARDIM sets number 2 and accepts.
    combo(&chooser)->setEditText("CENTRO");
    loseFocus(combo(&chooser));
    EXPECT_EQ(letraLoja, "A");
    combo(&chooser)->setEditText("JARDIM");
    press(combo(&chooser), Qt::Key_Return);
    EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
    EXPECT_EQ(numLoja, 2);
    EXPECT_EQ(lojaSelecionada, 2);
    EXPECT_EQ(letraLoja, "A"); // only the list losing the focus reads the letter
}

TEST(SempreVisivel, JoinsAndLeavesTheTopMostBandInPlace)
{
    QWidget window;
    window.setGeometry(40, 60, 200, 100);
    window.show();
    // Qt hides a window when its flags change, so the function has to show it again and keep its
    // place; the visibility and geometry checks stand for that.
    SempreVisivel(true, &window);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(40, 60, 200, 100));
    SempreVisivel(false, &window);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(40, 60, 200, 100));
    SempreVisivel(true, nullptr); // nothing happens
}
