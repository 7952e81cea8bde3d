// Enter answers a prompt: the input boxes (plain, masked, numeric) and the file dialog's name box,
// typed with real keys, while a form's box keeps Enter to itself.
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Types `text` into the prompt's box once it shows, then Enter (or the keypad's Enter).
void answerPrompt(const QString& text, bool keypad)
{
    whenModalShows([text, keypad](QWidget* prompt) {
        QLineEdit* box = focusedIn<QLineEdit>(prompt);
        ASSERT_NE(box, nullptr);
        typeKeys(box, text);
        pressEnter(box, keypad);
    });
}

// Types `fileName` over the name box of a file dialog once it shows, then Return.
void answerFileDialog(const QString& fileName)
{
    whenModalShows([fileName](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        typeKeys(name, fileName);
        pressEnter(name);
    });
}

} // namespace

TEST(PromptKeys, EnterAnswersEveryKindOfInputBox)
{
    for (const bool keypad : {false, true}) {
        const std::string how = keypad ? "keypad Enter" : "Return";
        answerPrompt("1234", keypad);
        EXPECT_EQ(InputBoxMasked("Senha de Acesso", "Acesso"), "1234") << how;
        // The next prompt starts empty: the first answer did not stay in a box still open.
        answerPrompt("1795", keypad);
        EXPECT_EQ(InputBox("TROCA LOJA", "Loja"), "1795") << how;
        answerPrompt("VER LUCAS", keypad);
        // The text offered is selected: typing replaces it.
        EXPECT_EQ(InputBox("DIGITE O COMPROMISSO", "Agenda", "HOJE"), "VER LUCAS") << how;
    }
    // A numeric prompt: its box is a spin box.
    QInputDialog numeric;
    numeric.setInputMode(QInputDialog::IntInput);
    numeric.setIntRange(0, 999);
    whenModalShows([](QWidget* prompt) {
        auto* spin = focusedIn<QSpinBox>(prompt);
        ASSERT_NE(spin, nullptr);
        spin->selectAll();
        typeKeys(spin, "30");
        pressEnter(spin, true);
    });
    EXPECT_EQ(numeric.exec(), QDialog::Accepted);
    EXPECT_EQ(numeric.intValue(), 30);
}

TEST(PromptKeys, EnterInTheFileDialogsNameBoxChoosesTheFile)
{
    QTemporaryDir dir;
    QFile other(dir.filePath("NOVO_ANTIGO.CSV")); // typing "NOVO" offers it in the completion list
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    answerFileDialog("NOVO.CSV");
    const QString chosen =
        chooseSaveFile(nullptr, {true, "Exportar Pedido", dir.path(), "PEDIDO.CSV", "Arquivos CSV (*.csv *.CSV)"});
    EXPECT_EQ(chosen, dir.filePath("NOVO.CSV"));
}

TEST(PromptKeys, AnUnattendedRunShowsAFileDialogOnlyToAPersonItAsks)
{
    QTemporaryDir dir;
    setUnattended(true);
    const auto attended = qScopeGuard([] { setUnattended(false); });
    const FileDialogCall call{true, "Salvar o mapa", dir.path(), "MAPA.KML", "Mapas KML (*.kml)"};
    EXPECT_EQ(chooseSaveFile(nullptr, call), QString()) << "nobody is there: a cancel";
    answerFileDialog("CLIENTES.KML");
    const AskPersonScope person;
    EXPECT_EQ(chooseSaveFile(nullptr, call), dir.filePath("CLIENTES.KML"));
}

TEST(PromptKeys, EnterInAFormsBoxStillPressesNoDefaultButton)
{
    QDialog form;
    auto* box = new QLineEdit(&form);
    auto* ok = new QPushButton("OK", &form);
    ok->setDefault(true);
    int presses = 0, returns = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++presses; });
    QObject::connect(box, &QLineEdit::returnPressed, [&] { ++returns; });
    form.show();
    typeKeys(box, "12");
    pressEnter(box);
    pressEnter(box, true);
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(form.isVisible());
}
