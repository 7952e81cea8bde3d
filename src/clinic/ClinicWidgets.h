#pragma once
// Small pieces the clinic screens share: the text of a one-line or several-line box, a several-line
// box with a length limit, and the light grey and white of the clinic's fields.
#include <QColor>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QCalendarWidget;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTableView;
class QWidget;

namespace faunora {

inline const QColor kClinicFieldGrey(0xE0, 0xE0, 0xE0);
inline const QColor kClinicPanelGrey(0xC0, 0xC0, 0xC0);
inline const QColor kClinicHintYellow(0xFF, 0xFF, 0x80);

// Text of a QLineEdit or QPlainTextEdit (empty for anything else), and setting it.
QString textOf(const QWidget* box);
void setTextOf(QWidget* box, const QString& text);

// A several-line box; `maxLength` > 0 limits what is typed or pasted (a stored value is kept whole).
QPlainTextEdit* makeLinesBox(QWidget* parent, const QString& name, int maxLength = 0);

// A read-only list over `model`, named, with compact rows and no row headers.
QTableView* makeClinicGrid(QWidget* parent, QAbstractItemModel* model, const QString& name);

// A month calendar in Portuguese, named.
QCalendarWidget* makeClinicCalendar(QWidget* parent, const QString& name);

// The pet header of the clinic's pet screens: "Cod:", "Nome:", "Raça:" and "Peso(kg):" with their
// values (lbl_PET_CODIGO, lbl_PET_NOME, lbl_PET_RACA, lbl_PET_PESO).
struct PetHeaderLabels {
    QLabel* code = nullptr;
    QLabel* name = nullptr;
    QLabel* breed = nullptr;
    QLabel* weight = nullptr;
};
QHBoxLayout* makePetHeader(QWidget* parent, PetHeaderLabels* labels);
// Shows the pet of that code (its code alone when there is no such pet).
void showPetHeader(const PetHeaderLabels& labels, int petCode);

// A bold heading of 14 points.
QLabel* makeHeading(QWidget* parent, const QString& text);
// Return or the keypad's Enter.
// Esc anywhere in the window closes it (through its close event, which may still ask).
void closeOnEscape(QWidget* window);

// The colour a box (or a panel) is painted with.
void paintBackground(QWidget* widget, const QColor& colour);

} // namespace faunora
