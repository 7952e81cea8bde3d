#include "kiosk/MaskedTyping.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace faunora {

namespace {

constexpr QChar kLiteral = u'\0';

// The mask as one entry per position of the text: the mask character of a place for typing, or
// kLiteral for a character the mask shows itself. Case switches ("<", ">", "!") take no position.
QString placesOf(const QString& inputMask)
{
    static const QString typing = QStringLiteral("AaNnXx90Dd#HhBb");
    const QString mask = inputMask.section(u';', 0, 0);
    QString places;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'<' || c == u'>' || c == u'!')
            continue;
        if (c == u'\\') {
            ++i; // the next character stands for itself
            places += kLiteral;
            continue;
        }
        places += typing.contains(c) ? c : kLiteral;
    }
    return places;
}

bool fits(QChar typed, QChar place)
{
    switch (place.unicode()) {
    case 'A': case 'a': return typed.isLetter();
    case 'N': case 'n': return typed.isLetterOrNumber();
    case '9': case '0': return typed.isDigit();
    case 'D': case 'd': return typed.isDigit() && typed != u'0';
    case '#': return typed.isDigit() || typed == u'+' || typed == u'-';
    case 'H': case 'h': return typed.isDigit() || QStringLiteral("abcdefABCDEF").contains(typed);
    case 'B': case 'b': return typed == u'0' || typed == u'1';
    default: return !typed.isSpace(); // X, x
    }
}

class MaskKeys : public QObject {
public:
    explicit MaskKeys(QLineEdit* box) : QObject(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() != 1 || !text.at(0).isPrint())
            return false; // Enter, Backspace, shortcuts: the box's own
        return !maskTakes(*static_cast<QLineEdit*>(watched), text.at(0));
    }
};

} // namespace

bool maskTakes(const QLineEdit& box, QChar typed)
{
    const QString places = placesOf(box.inputMask());
    if (places.isEmpty())
        return true;
    qsizetype at = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
    while (at < places.size() && places.at(at) == kLiteral)
        ++at;
    return at < places.size() && fits(typed, places.at(at));
}

void refuseKeysOutsideMask(QLineEdit* box) { box->installEventFilter(new MaskKeys(box)); }

} // namespace faunora
