// The customer map screen as staff use it (unattended, as mode "M" runs it): "Lojas" geocodes the next
// customer, PAUSE and the interval drive the timer until no customer is left and the run ends, an
// address typed into the boxes is looked up with Enter, typed limits are checked, and "EXPORTA KML"
// writes the map in the chosen colour after asking the person for the file.
#include "CustomerMapTest.h"
#include "core/startup/EndRun.h"
#include "platform/FileDialog.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
#include "reports/CustomerMapKml.h"
#include "reports/MAPEAMENTO_CLIENTE.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the real window with clicks and keys while the stub answers and the table records what is
// stored. "Lojas" and the timer ticks do the same step: take the next customer below the limit,
// geocode, fill the boxes and update the row. Stopping the timer with PAUSE keeps ticks from
// changing the boxes during a test. The end of the run is counted in fins instead of ending the
// process, message boxes are collected by ui, and the file dialog is replaced through
// setFileChooser. SetUp has to prepare all this before the window is made, because its timer
// starts on opening.
class CustomerMapScreen : public CustomerMapTest {
protected:
    void SetUp() override
    {
        CustomerMapTest::SetUp();
        if (IsSkipped())
            return;
        setUnattended(true);
        // Without this hook, a tick that finds no customer would end the test program itself.
        setEndRunHookForTests([this] { ++fins; });
        HttpStubReply achado;
        achado.body = respostaDoMapa(enderecoAchado("Campinas", "-22.9", "-47.0"));
        // This answer stands for all requests until a test sets another: one full street result,
        // so a customer costs exactly one request.
        geocodificador.respond(achado);
        tela = std::make_unique<MAPEAMENTO_CLIENTE>();
        tela->show();
        Timer1 = tela->findChild<QTimer*>(QStringLiteral("Timer1"));
    }
    void TearDown() override
    {
        // The window goes first, and its timer with it, so that no tick can run once the hooks and
        // the service address are gone.
        tela.reset();
        setFileChooser({});
        setEndRunHookForTests({});
        setUnattended(false);
        CustomerMapTest::TearDown();
    }
    QLineEdit* caixa(const QString& nome) const { return child<QLineEdit>(tela.get(), nome); }
    QPlainTextEdit* consulta() const { return child<QPlainTextEdit>(tela.get(), "TXT_SQL"); }
    void clica(const QString& nome) const { clickAt(child<QWidget>(tela.get(), nome)); }
    void digita(const QString& nome, const QString& texto) const
    {
        // Selecting the old text first makes the typed text replace it; otherwise "20" would be
        // added to the 3000 already in the interval box.
        QLineEdit* c = caixa(nome);
        c->setFocus();
        c->selectAll();
        typeKeys(c, texto);
    }

    std::unique_ptr<MAPEAMENTO_CLIENTE> tela;
    QTimer* Timer1 = nullptr;
    int fins = 0;
    ScriptedUi ui;
};

TEST_F(CustomerMapScreen, LojasGeocodesEachCustomerAndTheTimerEndsTheRunWhenNoneIsLeft)
{
    // The higher id is taken first, so customer 5 comes with the first click and customer 3 with
    // the second.
    cliente(3, "Valinhos", QVariant());
    cliente(5, "Campinas");
    EXPECT_TRUE(Timer1->isActive()) << "on when the screen opens";
    EXPECT_EQ(Timer1->interval(), 3000);

    clica("CMD_BUSCA");
    EXPECT_EQ(caixa("txt_loja(0)")->text(), "5");
    EXPECT_EQ(caixa("txt_loja(1)")->text(), QString::fromUtf8("Rua São João,12"));
    EXPECT_EQ(caixa("txt_loja(2)")->text(), "Campinas");
    EXPECT_EQ(caixa("txt_loja(3)")->text(), "SP");
    EXPECT_EQ(caixa("txt_loja(4)")->text(), "01310100");
    EXPECT_EQ(caixa("txt_google(0)")->text(), "TRUE");
    EXPECT_EQ(caixa("txt_google(4)")->text(), "Campinas");
    // Box 9 shows the latitude and box 10 the longitude as the service named them. In the row they
    // are crossed: the longitude column receives -22.9.
    EXPECT_EQ(caixa("txt_google(9)")->text(), "-22.9");
    EXPECT_EQ(caixa("txt_google(10)")->text(), "-47.0");
    EXPECT_EQ(gravado(5), "-22.9|-47.0|2024-05-06 07:08:09");
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(tela.get(), "CMD_BUSCA"));
    EXPECT_TRUE(Timer1->isActive());

    // With the timer stopped, the interval can be typed without a tick taking customer 3 in the
    // meantime.
    clica("cmd_pause");
    EXPECT_FALSE(Timer1->isActive());
    digita("txt_interval", "20");
    clica("CMD_BUSCA"); // one step, and the timer on again at the new interval
    EXPECT_EQ(gravado(3), "-22.9|-47.0|2024-05-06 07:08:09");
    EXPECT_EQ(caixa("txt_loja(4)")->text(), QString()) << "a NULL postal code shows empty";
    EXPECT_EQ(Timer1->interval(), 20);
    // The click has already dealt with the last customer, so the next tick, 20 ms later, finds
    // none and ends the run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return fins > 0; }, 5000)) << "no customer left: the run ends";
    EXPECT_FALSE(Timer1->isActive());
    // One request for each of the two customers; the tick that found nobody asked the service
    // nothing.
    EXPECT_EQ(geocodificador.requestCount(), 2);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

// While the run goes on Esc and the close box leave the window open, and the window says that PAUSE
// stops the run; PAUSE stops it, and then the close box closes the window.
TEST_F(CustomerMapScreen, TheCloseBoxClosesTheWindowOnlyOnceThePauseStoppedTheRun)
{
    // Key and close request go to the native window rather than to the widget, so they take the
    // path that real ones take.
    QTest::keyClick(tela->windowHandle(), Qt::Key_Escape);
    tela->windowHandle()->close(); // what the close box asks of the window
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(Timer1->isActive());
    auto* aviso = tela->findChild<QLabel*>(QLatin1String(kKeptOpenNoticeName));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->text(), "Mapeamento em andamento: clique em PAUSE para parar; depois a janela pode ser fechada.");
    clica("cmd_pause");
    tela->windowHandle()->close();
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(CustomerMapScreen, AnAddressTypedInTheBoxesIsLookedUpWithEnterAndStoredOnlyForAWholeId)
{
    // With "-" in both columns no search would choose this customer, so a change in the row can
    // come only from the lookup by hand.
    cliente(8, "Campinas", "13015001", "-", "-");
    clica("cmd_pause");
    digita("txt_loja(1)", "Av. Brasil,900");
    digita("txt_loja(2)", "Jundiai");
    pressEnter(caixa("txt_loja(2)"));
    EXPECT_EQ(caixa("txt_loja(2)")->text(), "Jundiai") << "the key itself types nothing";
    QWidget* coordenadas = child<QWidget>(tela.get(), "CMD_CORDENADAS");
    // Enter in the city box moves the focus to the button instead of starting the lookup; the
    // second Enter, on the button, starts it.
    ASSERT_TRUE(QTest::qWaitFor([coordenadas] { return QApplication::focusWidget() == coordenadas; }, 2000));
    pressEnter(coordenadas);
    ASSERT_EQ(geocodificador.requestCount(), 1);
    EXPECT_EQ(enderecoPedido(geocodificador.requests()[0]), "Av. Brasil,900, Jundiai, Brasil");
    EXPECT_EQ(caixa("txt_google(9)")->text(), "-22.9");
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "no customer in IDLOJA: only looked up";

    // "8x" must not be read as 8, or the coordinates would go to a customer the person did not
    // clearly name.
    digita("txt_loja(0)", "8x");
    clica("CMD_CORDENADAS");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.msgBoxes()[0].prompt.startsWith("IDLOJA deve ser")) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(ui.msgBoxes()[0].toPerson);
    EXPECT_EQ(gravado(8), "-|-|2024-05-06 07:08:09");

    // The same boxes with a whole id now store the result, replacing the "-" of an earlier
    // failure.
    digita("txt_loja(0)", "8");
    clica("CMD_CORDENADAS");
    EXPECT_EQ(gravado(8), "-22.9|-47.0|2024-05-06 07:08:09");
    EXPECT_FALSE(Timer1->isActive()) << "Coordenadas leaves the pause as it was";
}

TEST_F(CustomerMapScreen, AnAddressNotFoundNeverTakesThePreviousCustomersCoordinates)
{
    // Customer 9 is found first so that the boxes hold real coordinates when the lookup of
    // customer 8 fails.
    cliente(9, "Campinas");
    cliente(8, "Valinhos", "13270400", "-", "-");
    clica("CMD_BUSCA");
    EXPECT_EQ(gravado(9), "-22.9|-47.0|2024-05-06 07:08:09");
    clica("cmd_pause");

    // From here on nothing is found, neither by street nor by postal code.
    geocodificador.respond(200, kNadaAchado, "application/xml");
    digita("txt_loja(0)", "8");
    digita("txt_loja(1)", "Rua das Palmeiras,77");
    digita("txt_loja(2)", "Valinhos");
    digita("txt_loja(4)", "13270400");
    clica("CMD_CORDENADAS");
    // One request for customer 9 and two for customer 8.
    EXPECT_EQ(geocodificador.requestCount(), 3) << "the street, then the postal code";
    EXPECT_EQ(caixa("txt_google(0)")->text(), "FALSE");
    EXPECT_EQ(caixa("txt_google(9)")->text(), QString());
    EXPECT_EQ(caixa("txt_google(4)")->text(), QString()) << "nothing of the previous answer is shown as this one's";
    // Old values left in the boxes or in the entries would show up here as -22.9 and -47.0.
    EXPECT_EQ(gravado(8), "-|-|2024-05-06 07:08:09");
}

TEST_F(CustomerMapScreen, TypedLimitsThatAreNoWholeNumbersAreSaidAndTheLastOnesStay)
{
    cliente(5, "Campinas");
    // Both boxes are wrong at once, to show that each gets its own message, the interval first.
    digita("txt_interval", "3s");
    digita("txt_serie", "12x");
    clica("CMD_BUSCA");
    QStringList avisos;
    for (const MsgBoxCall& c : ui.msgBoxes()) {
        avisos << c.prompt;
        EXPECT_TRUE(c.toPerson) << c.prompt.toStdString();
    }
    EXPECT_EQ(avisos, QStringList({QString::fromUtf8("O intervalo deve ser um número inteiro de milissegundos maior que zero: "
                                                     "continua 3000."),
                                   QString::fromUtf8("O limite de clientes deve ser um número inteiro: nenhuma busca "
                                                     "feita; volta a 9999999.")}));
    EXPECT_EQ(caixa("txt_interval")->text(), "3000");
    EXPECT_EQ(caixa("txt_serie")->text(), "9999999");
    EXPECT_EQ(geocodificador.requestCount(), 0) << "no search";
    // A limit that cannot be read is not taken for "no customer left", so the run goes on.
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(Timer1->isActive());
    EXPECT_EQ(Timer1->interval(), 3000);

    // Customer 5 still lacks coordinates, but the limit is exclusive: below 5 there is nobody.
    digita("txt_serie", "5");
    digita("txt_interval", "0");
    // The two earlier messages are dropped, so the count that follows covers this click alone.
    ui.clear();
    clica("CMD_BUSCA");
    EXPECT_EQ(ui.msgBoxes().size(), 1) << "an interval of 0 is said; the search goes on";
    EXPECT_EQ(fins, 1) << "none below 5: the run ends";
}

TEST_F(CustomerMapScreen, ExportaKmlAsksThePersonForTheFileAndWritesTheChosenColour)
{
    cliente(1, "Campinas", "13015001", "-47.0", "-22.9", "Rua A", "ANA", "Centro"); // longitude holds the latitude
    // This customer has no coordinates, which is why the export reports one record and not two.
    cliente(2, "Campinas", "13015001", "", "", "Rua B", "BETO");
    EXPECT_TRUE(child<QRadioButton>(tela.get(), "opt_Amarelo")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>(tela.get(), "TXT_SQL")->toPlainText(),
              "SELECT nome,cidade,bairro,cep, latitude, longitude FROM clientes WHERE longitude <> '-' and longitude <> '0'"
              " and longitude <> '' ORDER by Cidade\n");

    QList<FileDialogCall> dialogos;
    QString resposta;
    // The chooser reads resposta when it is called, so the test can change the answer between
    // clicks. While it is empty, the dialog counts as cancelled.
    setFileChooser([&](const FileDialogCall& call) {
        dialogos << call;
        EXPECT_TRUE(isAskingPerson()) << "the unattended run asks the person at the screen";
        EXPECT_FALSE(Timer1->isActive()) << "no search while the person answers";
        return resposta;
    });

    clica("cmd_KML"); // cancelled
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].save);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    // The timer was stopped for the dialog and must run again after a cancel too.
    EXPECT_TRUE(Timer1->isActive());

    clickAt(child<QWidget>(tela.get(), "opt_Verde"));
    EXPECT_FALSE(child<QRadioButton>(tela.get(), "opt_Amarelo")->isChecked());
    // The name has no extension, and the file is then looked for as "mapa.KML", in capitals, which
    // matters where file names are case-sensitive.
    resposta = pasta.filePath("mapa"); // the dialog's default extension
    clica("cmd_KML");
    QFile mapa(pasta.filePath("mapa.KML"));
    ASSERT_TRUE(mapa.open(QIODevice::ReadOnly));
    const QByteArray kml = mapa.readAll();
    EXPECT_EQ(kml.count("<styleUrl>#IconeVerde</styleUrl>"), 1);
    // The latitude column comes first in the file. As it holds the true longitude, the pair is in
    // KML order.
    EXPECT_TRUE(kml.contains("<coordinates>-47.0,-22.9</coordinates>"));
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "FORAM EXPORTADOS 1 REGISTROS");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbOKOnly);
    EXPECT_TRUE(ui.msgBoxes()[0].toPerson);

    QPlainTextEdit* consulta = child<QPlainTextEdit>(tela.get(), "TXT_SQL");
    consulta->setFocus();
    consulta->selectAll();
    typeKeys(consulta, "delete from clientes");
    clica("cmd_KML");
    EXPECT_TRUE(ui.lastPrompt().contains(QString::fromUtf8("deve ser um único SELECT"))) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(ui.msgBoxes().last().toPerson);
    // Both customers are still there, so the typed deletion did not reach the table.
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM faunoradb4.clientes"), QStringList({"2"}));
    EXPECT_EQ(fins, 0);
}

} // namespace

// Staff type in the query box while the timer goes on: every tick geocodes a customer, and the keys
// still reach the box, so the query they export is the one they typed.
TEST_F(CustomerMapScreen, TicksLeaveTheFocusInTheQueryBoxWhileThePersonTypes)
{
    // Fifty customers outlast the two waits of 200 ms at 40 ms a tick, about ten ticks; with too
    // few, the run would end while the text is being typed.
    for (int id = 10; id < 60; ++id)
        cliente(id, "Campinas");
    digita("txt_interval", "40");
    clica("CMD_BUSCA"); // one step, and the timer on at the new interval
    clickAt(consulta()->viewport());
    // The caret goes to the end so that the typed text extends the default query. Keys are sent to
    // whichever widget has the focus, so a tick that took the focus away would lose them and the
    // text comparison would fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    const int antes = geocodificador.requestCount();
    for (const char* parte : {" LIMIT", " 3"}) {
        QTest::qWait(200); // ticks in between
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(parte));
    }
    // At least two ticks came during the typing. With the customer of the click, that makes three
    // or more stored, enough for the LIMIT 3 export below.
    EXPECT_GT(geocodificador.requestCount(), antes + 1) << "the timer went on meanwhile";
    EXPECT_EQ(QApplication::focusWidget(), consulta());
    clica("cmd_pause");
    EXPECT_EQ(consulta()->toPlainText(), consultaPadraoDoMapa() + " LIMIT 3");

    setFileChooser([&](const FileDialogCall&) { return pasta.filePath("mapa.kml"); });
    clica("cmd_KML");
    EXPECT_EQ(ui.lastPrompt(), "FORAM EXPORTADOS 3 REGISTROS");
}

TEST_F(CustomerMapScreen, AQueryTheServerRefusesIsSaidInPortugueseAndItsTextGoesToTheRunLog)
{
    cliente(1, "Campinas", "13015001", "-47.0", "-22.9", "Rua A", "ANA", "Centro");
    clica("cmd_pause");
    clickAt(consulta()->viewport());
    QTest::keyClick(consulta(), Qt::Key_A, Qt::ControlModifier);
    // The text begins as a single SELECT and so passes the program's own check; the bare WHERE at
    // its end makes the server refuse it.
    QTest::keyClicks(consulta(), "SELECT nome, cidade, bairro, latitude, longitude FROM clientes WHERE");
    setFileChooser([&](const FileDialogCall&) { return pasta.filePath("mapa.kml"); });
    clica("cmd_KML");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("A consulta do mapa não pôde ser executada: o banco de dados a recusou. "
                                                 "Confira o texto da consulta; o motivo técnico está no registro da execução."));
    EXPECT_TRUE(ui.msgBoxes()[0].toPerson);
    // A refused query leaves no file behind where there was none before.
    EXPECT_FALSE(QFile::exists(pasta.filePath("mapa.kml")));
    const QByteArray log = fileContents(pasta.filePath("run.log"));
    // The server's own words go to the run log, where the message shown to staff sends the reader
    // for the technical reason.
    EXPECT_TRUE(log.contains("Mapa de clientes: consulta recusada pelo banco de dados: You have an error in your SQL syntax"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("mysqld.sock")) << "no socket path";
}
