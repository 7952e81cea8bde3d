// The pets step of the loyalty sign-up as a customer uses it: type pictures, the breed list with its
// arrows, Enter and double-click, the name and birth-date boxes, SALVAR ANIMAL, CANCELAR ANIMAL, the
// box that asks for another pet, AVANÇAR once a pet is listed, and the back picture.
#include "customer_flow_fixture.h"
#include "kiosk/FIDELIDADE_PET_MSGBOX.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

class SignUpPets_ : public PetsStepTest {
protected:
    static QStringList breeds(TOTEM_CADASTRO* s)
    {
        QStringList names;
        for (int i = 0; i < s->passo2()->racas()->count(); ++i)
            names << s->passo2()->racas()->item(i)->text();
        return names;
    }
    static QStringList gridRows(TOTEM_CADASTRO* s)
    {
        QStringList rows;
        for (const PetDoCadastro& p : s->passo2()->pets())
            rows << QStringList{p.tipo, p.raca, p.nome, p.nascimento}.join('|');
        return rows;
    }
    // The customer touches the name and then the date again: the date's whole text is selected.
    static void retouchDate(TOTEM_CADASTRO* s)
    {
        tap(s, "TXT_PET_NOME(0)");
        tap(s, "TXT_PET_NASC(0)");
    }
    static bool shows(TOTEM_CADASTRO* s, const char* name) { return child<QWidget>(s, name)->isVisible(); }
    static QString currentBreed(TOTEM_CADASTRO* s) { return s->passo2()->racas()->currentItem()->text(); }
};

TEST_F(SignUpPets_, APetIsEnteredByTypeBreedNameAndDateAndTheBoxAsksForAnother)
{
    auto s = openPetsStep();
    for (const char* name : {"IMG_PET_TIPO", "Image5(0)", "Image5(5)", "Image12", "Image2", "Image7", "Image8"})
        EXPECT_TRUE(shows(s.get(), name)) << name;
    for (const char* name : {"LIST_PET_RACA", "TXT_PET_NOME(0)", "TXT_PET_NASC(0)", "MSFlexGrid1", "Image11", "Image10"})
        EXPECT_FALSE(shows(s.get(), name)) << name; // no AVANÇAR before the first pet

    tap(s.get(), "Image5(0)");
    EXPECT_EQ(breeds(s.get()), QStringList({"LABRADOR", "POODLE", "SRD"}));
    EXPECT_EQ(currentBreed(s.get()), "LABRADOR");
    EXPECT_EQ(focusedName(s.get()), "LIST_PET_RACA");
    EXPECT_TRUE(shows(s.get(), "TXT_PET_NOME(0)"));
    EXPECT_FALSE(shows(s.get(), "TXT_PET_NASC(0)"));
    EXPECT_EQ(s->passo2()->PetAtual()[0], "CACHORRO");
    for (const char* arrow : {"Image2", "Image2", "Image2", "Image12"}) // the last row stays the last
        tap(s.get(), arrow);
    EXPECT_EQ(currentBreed(s.get()), "POODLE");
    EXPECT_EQ(s->passo2()->PetAtual()[1], ""); // the arrows do not confirm
    onScreen(s.get(), "\n");
    EXPECT_EQ(s->passo2()->PetAtual()[1], "POODLE");
    EXPECT_EQ(focusedName(s.get()), "TXT_PET_NOME(0)");
    EXPECT_TRUE(shows(s.get(), "TXT_PET_NASC(0)"));

    onScreen(s.get(), "\n"); // an empty name goes nowhere
    EXPECT_EQ(focusedName(s.get()), "TXT_PET_NOME(0)");
    QTest::keyClicks(focused(s.get()), "  rex ");
    QTest::keyClick(focused(s.get()), Qt::Key_Return);
    EXPECT_EQ(s->passo2()->nome()->text(), "REX");
    EXPECT_EQ(focusedName(s.get()), "TXT_PET_NASC(0)");
    for (const char* date : {"31022020\n", "0102\n"}) { // an impossible date and a half-typed one
        retouchDate(s.get());
        onScreen(s.get(), date);
        EXPECT_EQ(focusedName(s.get()), "TXT_PET_NASC(0)") << date;
    }
    // A key the date's mask refuses leaves the date as it was, on either keyboard.
    retouchDate(s.get());
    onScreen(s.get(), "01022020");
    retouchDate(s.get());
    onScreen(s.get(), "A ");
    QTest::keyClick(focused(s.get()), '/');
    EXPECT_EQ(s->passo2()->nascimento()->displayText(), "01/02/2020");
    EXPECT_FALSE(shown.contains("FIDELIDADE_PET_MSGBOX"));
    EXPECT_TRUE(gridRows(s.get()).isEmpty());

    boxAnswers << "SIM";
    retouchDate(s.get());
    onScreen(s.get(), "01022020\n");
    EXPECT_EQ(shown.count("FIDELIDADE_PET_MSGBOX"), 1);
    EXPECT_EQ(gridRows(s.get()), QStringList{"CACHORRO|POODLE|REX|01/02/2020"});
    for (const char* name : {"MSFlexGrid1", "Image11", "Image10"})
        EXPECT_TRUE(shows(s.get(), name)) << name;
    for (const char* name : {"LIST_PET_RACA", "TXT_PET_NOME(0)", "TXT_PET_NASC(0)"})
        EXPECT_FALSE(shows(s.get(), name)) << name;
    EXPECT_EQ(s->passo2()->nome()->text(), "");
    EXPECT_EQ(s->passo2()->nascimento()->displayText(), "__/__/____");
    EXPECT_EQ(s->passo2()->PetAtual(), (std::array<QString, 4>{}));
    // "Sim": the customer stays on the step for the next pet.
    EXPECT_TRUE(s->passo2()->isVisible());
    EXPECT_FALSE(child<QTimer>(s.get(), "Timer1")->isActive());
}

TEST_F(SignUpPets_, SalvarAnimalTakesTheBoxesAsTheyStandAndRefusesAnIncompletePet)
{
    auto s = openPetsStep();
    struct Try {
        std::function<void()> before;
        const char* message;
        const char* focus;
    };
    const Try tries[] = {
        {[] {}, "ESCOLHA O TIPO DO PET", nullptr},
        {[&] { tap(s.get(), "Image5(1)"); }, "DIGITE O NOME DO PET", "TXT_PET_NOME(0)"},
        {[&] { onScreen(s.get(), "MIMI"); }, "DIGITE A DATA DE NASCIMENTO DO PET", "TXT_PET_NASC(0)"}, // no Enter
        {[&] { onScreen(s.get(), "31022020"); }, "DIGITE A DATA DE NASCIMENTO DO PET", "TXT_PET_NASC(0)"},
    };
    for (const Try& t : tries) {
        t.before();
        ui.clear();
        tap(s.get(), "Image7");
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(t.message));
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_EQ(ui.msgBoxes().at(0).title, QStringLiteral("CARTÃO FIDELIDADE"));
        if (t.focus) {
            EXPECT_EQ(focusedName(s.get()), t.focus) << t.message;
        }
        EXPECT_TRUE(gridRows(s.get()).isEmpty()) << t.message;
    }
    retouchDate(s.get());
    onScreen(s.get(), "29022024");
    ui.clear();
    tap(s.get(), "Image7"); // the breed chosen in the list, the name and date as typed
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    EXPECT_EQ(gridRows(s.get()), QStringList{"GATO|PERSA|MIMI|29/02/2024"});
    // "Não": the step ends and the save starts.
    EXPECT_FALSE(s->passo2()->isVisible());
    EXPECT_FALSE(shows(s.get(), "Image_TECLADO"));
    EXPECT_EQ(s->CodigoONG(), "UPA");
    EXPECT_TRUE(child<QTimer>(s.get(), "Timer1")->isActive());
    child<QTimer>(s.get(), "Timer1")->stop();
}

TEST_F(SignUpPets_, CancelAndBackDropThePetBeingEnteredAndKeepTheListedOnes)
{
    auto s = openPetsStep();
    auto* racas = s->passo2()->racas();
    boxAnswers << "SIM";
    tap(s.get(), "Image5(3)");
    doubleClickAt(racas->viewport(), racas->visualItemRect(racas->item(0)).center()); // as Enter
    onScreen(s.get(), "NEMO\n01012024\n");
    EXPECT_EQ(gridRows(s.get()), QStringList{"PEIXE|BETTA|NEMO|01/01/2024"});

    tap(s.get(), "Image5(0)");
    onScreen(s.get(), "\nBOB");
    tap(s.get(), "Image8"); // CANCELAR ANIMAL
    EXPECT_EQ(s->passo2()->PetAtual(), (std::array<QString, 4>{}));
    for (const char* name : {"LIST_PET_RACA", "TXT_PET_NOME(0)", "TXT_PET_NASC(0)"})
        EXPECT_FALSE(shows(s.get(), name)) << name;
    EXPECT_EQ(s->passo2()->nome()->text(), "");
    EXPECT_TRUE(shows(s.get(), "Image10"));

    // A type without breeds in the table: nothing to choose, nothing to add.
    tap(s.get(), "Image5(5)");
    EXPECT_EQ(racas->count(), 0);
    onScreen(s.get(), "\n");
    EXPECT_EQ(s->passo2()->PetAtual()[1], "");
    tap(s.get(), "Image7");
    EXPECT_EQ(ui.lastPrompt(), QStringLiteral("ESCOLHA A RAÇA DO PET"));

    tap(s.get(), "Image9"); // back to step 1: the pet being entered dropped, the listed one kept
    EXPECT_TRUE(s->passo1()->isVisible());
    EXPECT_EQ(s->passo2()->PetAtual(), (std::array<QString, 4>{}));
    tap(s->passo1(), "Image1");
    EXPECT_EQ(gridRows(s.get()), QStringList{"PEIXE|BETTA|NEMO|01/01/2024"});
    tap(s.get(), "Image10"); // AVANÇAR
    EXPECT_FALSE(s->passo2()->isVisible());
    EXPECT_TRUE(child<QTimer>(s.get(), "Timer1")->isActive());
    child<QTimer>(s.get(), "Timer1")->stop();
}

TEST_F(SignUpPets_, TheAnotherPetBoxClosesOnlyByItsTwoAnswers)
{
    for (auto [button, answer] : {std::pair{"Command2", "SIM"}, {"Command1", "NAO"}}) {
        Parametro[10] = QStringLiteral("antes");
        FIDELIDADE_PET_MSGBOX box;
        showActive(&box);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("CARTÃO FIDELIDADE"));
        EXPECT_EQ(box.size(), QSize(569, 155));
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QLabel>(&box, "Label1")->text(), "Cadastrar mais um Pet ?");
        QTest::keyClick(&box, Qt::Key_Escape);
        box.close();
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(Parametro[10].toString(), "antes");
        clickAt(child<QWidget>(&box, button));
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(Parametro[10].toString(), answer);
    }
}

} // namespace
