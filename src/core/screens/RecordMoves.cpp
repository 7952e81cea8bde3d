/*
 * Moves a record set to its first, last or neighbouring record and sets the four buttons to match.
 * The buttons are not owned, and must be given before any move, since enable() uses them
 * unchecked.
 */
#include "core/screens/RecordMoves.h"

#include "platform/RecordSet.h"

#include <QAbstractButton>

namespace faunora {

RecordMoves::RecordMoves(QAbstractButton* first, QAbstractButton* previous, QAbstractButton* next, QAbstractButton* last)
    : m_first(first), m_previous(previous), m_next(next), m_last(last)
{
}

void RecordMoves::enable(bool back, bool forward)
{
    m_first->setEnabled(back);
    m_previous->setEnabled(back);
    m_next->setEnabled(forward);
    m_last->setEnabled(forward);
}

bool RecordMoves::toFirst(RecordSet& records)
{
    if (records.recordCount() == 0)
        return false;
    records.moveFirst();
    // Forward is enabled even for a single record; the next step then finds the end and disables
    // it.
    enable(false, true);
    return true;
}

bool RecordMoves::toLast(RecordSet& records)
{
    if (records.recordCount() == 0)
        return false;
    records.moveLast();
    enable(true, false);
    return true;
}

bool RecordMoves::step(RecordSet& records, bool forward, bool* pastEnd)
{
    if (records.recordCount() == 0)
        return false;
    forward ? records.moveNext() : records.movePrevious();
    *pastEnd = forward ? records.isEOF() : records.isBOF();
    // Back from beyond the end onto a real record.
    if (*pastEnd)
        forward ? records.moveLast() : records.moveFirst();
    // Forward past the end gives back on, forward off; a step that stays inside enables both.
    enable(forward || !*pastEnd, !forward || !*pastEnd);
    return true;
}

} // namespace faunora
