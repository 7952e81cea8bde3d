// The rules a text box keeps while a person types in it: a length limit and upper-casing. Both apply
// only to what is typed (keys, pastes, drops); a value the program puts in the box (a stored value
// being shown) is never cut or changed, so it is saved whole unless the person edits it. Setting a
// value clears the box's undo history, and that is how a typed edit is told apart.
#include "platform/FormHelpers.h"

#include "platform/WholeMoves.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>

namespace faunora {

namespace {

const char* const kLimitProperty = "faunoraTypingLimit";
const char* const kUpperCaseProperty = "faunoraUpperCaseTyping";
constexpr int kQtNoLimit = 32767; // QLineEdit::maxLength when none is set

bool hasLowerCase(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLower(); });
}

// A typed edit may make the text no longer than the limit, or than it was: what it puts in is cut to
// the room left, and an edit that finds no room is refused. Keeps any validator the box had.
class LineBoxRules : public QValidator {
public:
    explicit LineBoxRules(QLineEdit* box)
        : QValidator(box), m_box(box), m_inner(box->validator()), m_accepted(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
        box->setValidator(this);
    }

    static LineBoxRules* of(QLineEdit* box)
    {
        if (auto* rules = dynamic_cast<LineBoxRules*>(const_cast<QValidator*>(box->validator())))
            return rules;
        return new LineBoxRules(box);
    }

    State validate(QString& input, int& pos) const override
    {
        if (m_box->isUndoAvailable() && !applyTypingRules(input, pos))
            return Invalid;
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    // Whether `text` (the box's text with what is typed put in) passes whole: neither refused nor cut.
    bool keepsWhole(const QString& text, int pos) const
    {
        QString input = text;
        if (!applyTypingRules(input, pos) || (m_inner && m_inner->validate(input, pos) == Invalid))
            return false;
        return input.compare(text, Qt::CaseInsensitive) == 0;
    }
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

    int limit = 0;
    bool upperCase = false;

private:
    bool applyTypingRules(QString& input, int& pos) const
    {
        const Insertion typed = insertionOf(m_accepted, input);
        if (upperCase && hasLowerCase(input)) // pasted text; typed keys arrive upper-cased already
            input.replace(typed.at, typed.length, input.mid(typed.at, typed.length).toUpper());
        const qsizetype room = std::max<qsizetype>(limit, m_accepted.size());
        if (limit <= 0 || input.size() <= room)
            return true;
        const qsizetype keep = typed.length - (input.size() - room);
        if (keep <= 0)
            return false;
        input.remove(typed.at + keep, typed.length - keep);
        pos = int(std::min<qsizetype>(pos, typed.at + keep));
        return true;
    }

    QLineEdit* m_box;
    const QValidator* m_inner;
    QString m_accepted; // the text before the edit being checked
};

// The same limit for a box of several lines: a typed edit past it is taken back at once (a drop taken
// back so was not a move). A box has one, whose limit a later call changes.
class TextAreaLimit : public QObject {
public:
    static TextAreaLimit* of(QPlainTextEdit* box)
    {
        if (TextAreaLimit* limit = existing(box))
            return limit;
        return new TextAreaLimit(box);
    }
    static TextAreaLimit* existing(const QPlainTextEdit* box)
    {
        for (QObject* child : box->children())
            if (auto* limit = dynamic_cast<TextAreaLimit*>(child))
                return limit;
        return nullptr;
    }

    int limit = 0;

private:
    explicit TextAreaLimit(QPlainTextEdit* box) : QObject(box), m_box(box), m_accepted(box->toPlainText())
    {
        connect(box->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int) { m_lastEdit = position; });
        connect(box, &QPlainTextEdit::textChanged, this, &TextAreaLimit::check);
    }

    void check()
    {
        if (m_reverting)
            return;
        const QString text = m_box->toPlainText();
        if (text.size() > limit && text.size() > m_accepted.size() && m_box->document()->isUndoAvailable()) {
            dropNotWhole();
            m_reverting = true;
            m_box->setPlainText(m_accepted);
            QTextCursor cursor = m_box->textCursor();
            cursor.setPosition(std::min<int>(m_lastEdit, m_accepted.size()));
            m_box->setTextCursor(cursor);
            m_reverting = false;
            return;
        }
        m_accepted = text;
    }

public:
    // Whether the box takes `typed` whole, added to what it holds.
    bool takes(const QString& typed) const
    {
        const qsizetype after = m_box->toPlainText().size() + typed.size();
        return limit <= 0 || after <= limit || after <= m_accepted.size();
    }

private:
    QPlainTextEdit* m_box;
    QString m_accepted;
    int m_lastEdit = 0;
    bool m_reverting = false;
};

} // namespace

Insertion insertionOf(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && after[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    return {head, after.size() - head - tail};
}

void setTypingLimit(QWidget* box, int limit)
{
    if (limit <= 0)
        return;
    box->setProperty(kLimitProperty, limit);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        LineBoxRules::of(line)->limit = limit;
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        TextAreaLimit::of(text)->limit = limit;
}

int typingLimit(const QWidget* box)
{
    const QVariant limit = box->property(kLimitProperty);
    if (limit.isValid())
        return limit.toInt();
    // A box limited the plain Qt way (which also cuts values put in it).
    const auto* line = qobject_cast<const QLineEdit*>(box);
    return line && line->maxLength() < kQtNoLimit ? line->maxLength() : 0;
}

bool takesTypedWhole(const QWidget* box, const QString& typed, int at)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) {
        const TextAreaLimit* limit = TextAreaLimit::existing(plain);
        return !limit || limit->takes(typed);
    }
    const auto* line = qobject_cast<const QLineEdit*>(box);
    if (!line)
        return true;
    if (!line->inputMask().isEmpty()) // a mask lays out what it takes as it wants
        return false;
    QString text = line->text();
    if (text.size() + typed.size() > line->maxLength())
        return false;
    at = std::clamp<int>(at, 0, int(text.size()));
    text.insert(at, typed);
    int pos = at + int(typed.size());
    if (const auto* rules = dynamic_cast<const LineBoxRules*>(line->validator()))
        return rules->keepsWhole(text, pos);
    QString checked = text;
    return !line->validator() || (line->validator()->validate(checked, pos) != QValidator::Invalid && checked == text);
}

void upperCaseTyping(QLineEdit* box)
{
    box->setProperty(kUpperCaseProperty, true);
    LineBoxRules::of(box)->upperCase = true;
}

bool upperCasesTyping(const QWidget* box) { return box->property(kUpperCaseProperty).toBool(); }

} // namespace faunora
