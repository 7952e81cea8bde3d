#include "kiosk/KioskKeypad.h"

#include "core/screens/ScreenParts.h"
#include "kiosk/KioskKit.h"
#include "platform/FormHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <memory>

namespace faunora {

namespace {

// The keys as drawn: 1 to 9 in three rows, then erase, 0 and ENTRA.
constexpr int kTeclasDoKeypad[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {kTeclaApaga, 0, kTeclaEntra}};

void aplicaTecla(const AcoesDoKeypad& acoes, int index)
{
    if (acoes.antes)
        acoes.antes();
    if (index == kTeclaEntra) {
        if (acoes.marcado())
            acoes.avanca();
    } else if (index == kTeclaApaga) {
        acoes.apaga();
    } else {
        acoes.digito(index);
    }
}

// The next screen opens once the key has been handled, and once for an Enter pressed twice in a hurry:
// a modal screen opened inside the key's handling would start under a key still held down, and a
// second Enter already queued would open a second one after it.
void avancaDepoisDaTecla(QWidget* screen, const std::shared_ptr<const AcoesDoKeypad>& acoes,
                         const std::shared_ptr<bool>& pendente)
{
    if (*pendente)
        return;
    *pendente = true;
    QTimer::singleShot(0, screen, [acoes, pendente] {
        *pendente = false;
        acoes->avanca();
    });
}

} // namespace

// The numeric pad with Num Lock off sends Insert for 0, End for 1, ... Page Up for 9.
int teclaDoKeypad(const QKeyEvent* key)
{
    static constexpr int kPadSemNumLock[10] = {Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down, Qt::Key_PageDown,
                                               Qt::Key_Left,   Qt::Key_Clear, Qt::Key_Right, Qt::Key_Home,
                                               Qt::Key_Up,     Qt::Key_PageUp};
    const int k = key->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return key->modifiers().testFlag(Qt::KeypadModifier) ? -1 : k - Qt::Key_0;
    for (int digito = 0; digito < 10; ++digito)
        if (k == kPadSemNumLock[digito])
            return digito;
    if (k == Qt::Key_Backspace)
        return kTeclaApaga;
    return isEnterKey(key) ? kTeclaAvanca : -1;
}

void addKeypad(QWidget* screen, const std::array<int, 3>& lefts, const std::array<int, 4>& tops, QSize size,
               AcoesDoKeypad acoes)
{
    const auto shared = std::make_shared<const AcoesDoKeypad>(std::move(acoes));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            const int index = kTeclasDoKeypad[row][column];
            addTouchZone(screen, QStringLiteral("img_TECLA(%1)").arg(index),
                         QRect(QPoint(lefts[column], tops[row]), size), [shared, index] { aplicaTecla(*shared, index); });
        }
    const auto pendente = std::make_shared<bool>(false);
    installKeyPreview(screen, [shared, screen, pendente](QKeyEvent* key) {
        const int index = teclaDoKeypad(key);
        if (index == kTeclaAvanca)
            avancaDepoisDaTecla(screen, shared, pendente);
        else if (index >= 0)
            aplicaTecla(*shared, index);
        return true;
    });
}

QString mostraNaMascara(const QString& mascara, const QString& digitos)
{
    if (digitos.isEmpty())
        return mascara;
    QString mostrado;
    qsizetype proximo = 0;
    for (const QChar c : mascara) {
        if (c != u'_')
            mostrado += c;
        else if (proximo < digitos.size())
            mostrado += digitos.at(proximo++);
        else
            break;
    }
    return mostrado;
}

QString digitosMostrados(const QString& mostrado)
{
    QString digitos;
    for (const QChar c : mostrado)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

bool apagaUltimoDigito(QLabel* box, const QString& mascara)
{
    QString digitos = digitosMostrados(box->text());
    if (digitos.isEmpty())
        return false;
    digitos.chop(1);
    box->setText(mostraNaMascara(mascara, digitos));
    return true;
}

QLabel* kioskLabel(QWidget* parent, const QString& name, const QRect& box, const QFont& font, const QString& style)
{
    QLabel* label = makeLabel(parent, QString(), name);
    label->setGeometry(box);
    label->setFont(font);
    label->setStyleSheet(style);
    return label;
}

// The original drew the marks in a symbol face; a face of the kiosk that holds the two glyphs draws them here.
QLabel* addCheckMark(QWidget* screen, const QRect& box, const QString& colour, const QString& name)
{
    QFont marca(QStringLiteral("DejaVu Sans"));
    marca.setPointSize(44);
    marca.setBold(true);
    QLabel* label = kioskLabel(screen, name, box, marca,
                               QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->hide();
    return label;
}

} // namespace faunora
