#pragma once
// Step 2 of the loyalty sign-up, the frame `Frame2`: the customer picks the pet's type from six
// pictures, its breed from the central breed list (arrows, Enter or a double-click), types its name
// and approximate birth date, and adds it to the list on the right (Enter on a valid date, or SALVAR
// ANIMAL); a box then asks whether another pet follows. AVANÇAR, shown once a pet is listed, or the
// answer that none follows, ends the step. A pet is added only whole: type, breed, name and a real date.
#include "kiosk/SignUpSave.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <array>

class QLineEdit;
class QListWidget;
class QTableWidget;

namespace faunora {

class TouchZone;

class SignUpPets : public QFrame {
    Q_OBJECT
public:
    // The six types, in the order of their pictures from the top.
    static const std::array<QString, 6> kTipos;

    explicit SignUpPets(QWidget* parent);

    QListWidget* racas() const { return m_racas; }
    QLineEdit* nome() const { return m_nome; }
    QLineEdit* nascimento() const { return m_nascimento; }
    QTableWidget* grade() const { return m_grade; }
    // The pets listed so far, in the order entered.
    QList<PetDoCadastro> pets() const;
    // The pet being entered: type, breed, name and birth date as each was confirmed.
    const std::array<QString, 4>& PetAtual() const { return m_petAtual; }

    // Fills the breed list with the breeds of `tipo` and selects the first.
    void CarregaRacas(const QString& tipo);
    // Adds the pet whose type, breed, name and date stand in the boxes, when it is whole, and asks
    // whether another follows.
    void IncluiPet();
    // Drops the pet being entered (CANCELAR ANIMAL, or leaving the step): the entry starts again.
    void abandonaPet();

signals:
    // The step is over: AVANÇAR, or no further pet.
    void fimDoPasso();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPictures();
    void buildEntry();
    void buildList();
    void escolheTipo(int index);
    void moveNaLista(int passo);
    void confirmaRaca();
    void confirmaNome();
    void confirmaNascimento();
    void reiniciaEntrada();
    void terminaPasso();
    bool petCompleto(const QString& raca, const QString& nome);

    std::array<QString, 4> m_petAtual;
    QListWidget* m_racas = nullptr;        // LIST_PET_RACA
    QLineEdit* m_nome = nullptr;           // TXT_PET_NOME(0)
    QLineEdit* m_nascimento = nullptr;     // TXT_PET_NASC(0)
    QWidget* m_cabecalhoDaLista = nullptr; // Image11
    QTableWidget* m_grade = nullptr;       // MSFlexGrid1
    TouchZone* m_avanca = nullptr;         // Image10
};

} // namespace faunora
