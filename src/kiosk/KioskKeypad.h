#pragma once
// The kiosk's numeric keypads (the CPF entry, the mobile-number opt-in): twelve touch zones
// `img_TECLA(0)` to `img_TECLA(11)` over a keypad drawn as 1 to 9 in three rows, then the erase arrow,
// 0 and ENTRA; a physical keyboard's digit keys and its numeric pad with Num Lock off type the same
// digits, Backspace erases and Enter advances (once the key has been handled). The check mark beside
// the number box.
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QFont;
class QKeyEvent;
class QLabel;
class QWidget;

namespace faunora {

inline constexpr int kTeclaApaga = 10;
inline constexpr int kTeclaEntra = 11;
// Enter of a physical keyboard: the advance itself, not ENTRA.
inline constexpr int kTeclaAvanca = 12;

// The keypad key a physical key stands for: 0 to 9, kTeclaApaga (Backspace), kTeclaAvanca (Enter);
// -1 for any other key (the numeric pad's digits with Num Lock on among them).
int teclaDoKeypad(const QKeyEvent* key);

// What a keypad screen does with its keys. ENTRA advances only while `marcado` holds; a physical Enter
// advances whatever the mark. `antes`, when set, runs first for every keypad key, touched or typed (not
// for a physical Enter).
struct AcoesDoKeypad {
    std::function<void(int)> digito;
    std::function<void()> apaga;
    std::function<void()> avanca;
    std::function<bool()> marcado;
    std::function<void()> antes;
};

// Lays the twelve zones over the drawn keypad (the keys' lefts by column, tops by row, and size) and
// takes the physical keyboard's keys: every key reaches the window, the mapped ones act and the
// others are ignored.
void addKeypad(QWidget* screen, const std::array<int, 3>& lefts, const std::array<int, 4>& tops, QSize size,
               AcoesDoKeypad acoes);

// A number typed on a keypad as its box shows it: each of `digitos` in a "_" of `mascara`, in order,
// with the punctuation that follows the last one ("123." for three digits of "___.___.___-__"); the
// mask itself while none is typed. Digits past the mask's last "_" are left out.
QString mostraNaMascara(const QString& mascara, const QString& digitos);
// The digits a keypad's box shows (none while it shows its mask).
QString digitosMostrados(const QString& mostrado);
// Erases the last digit a keypad's box shows, with the punctuation that went with it; false when the
// box showed none.
bool apagaUltimoDigito(QLabel* box, const QString& mascara);

// The marks of a complete entry: a check mark and a cross.
inline const QString kMarcaConfere = QStringLiteral("✔");
inline const QString kMarcaRecusa = QStringLiteral("✘");

// A caption of a kiosk screen, transparent unless `style` says otherwise.
QLabel* kioskLabel(QWidget* parent, const QString& name, const QRect& box, const QFont& font, const QString& style);
// A hidden mark (`lbl_check(0)` beside a number box, unless named otherwise) in `colour`.
QLabel* addCheckMark(QWidget* screen, const QRect& box, const QString& colour,
                     const QString& name = QStringLiteral("lbl_check(0)"));

} // namespace faunora
