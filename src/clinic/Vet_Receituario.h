#pragma once
// Writes and prints one prescription for the pet of Parametro(0), signed by the veterinarian of the
// last clinic login (Acesso(5), Acesso(6)): at most 22 lines as the text box shows them; "&IMPRIMIR"
// stores it in RECEITAS, then prints the page after the printer chooser answers "OK". A print that
// fails leaves the screen as it was, and "&IMPRIMIR" again stores nothing twice: the screen keeps the
// row it stored.
#include "clinic/ClinicDocuments.h"

#include <QDialog>
#include <optional>

namespace faunora {

class PrescriptionPage;
class RichTextToolbar;

constexpr int kPrescriptionLines = 22;

class Vet_Receituario : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Receituario(QWidget* parent = nullptr);

    PrescriptionPage* page() const { return m_page; }
    // The text's lines as the box shows them (wrapped lines count).
    int shownLines() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showPet();
    bool textFits() const;
    void holdLineLimit();
    Prescription shownPrescription() const;
    void issue(const Prescription& prescription);
    void imprimir();
    void askCancel();

    int m_pet = 0;
    bool m_undoing = false;
    // The last change of the text: where it began, what it removed and what it added.
    int m_changeFrom = -1, m_changeRemoved = 0, m_changeAdded = 0;
    PrescriptionPage* m_page = nullptr;
    RichTextToolbar* m_toolbar = nullptr;
    std::optional<IssuedPrescription> m_issued; // once stored
};

} // namespace faunora
