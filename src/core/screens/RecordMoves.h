#pragma once
// The four move buttons of the record screens ("<<", "<", ">", ">>") over a record set: first and
// last, one on or back. Past either end the end record stays current and the buttons that lead
// further are disabled; a step always opens the way back.
class QAbstractButton;

namespace faunora {

class RecordSet;

class RecordMoves {
public:
    RecordMoves() = default;
    RecordMoves(QAbstractButton* first, QAbstractButton* previous, QAbstractButton* next, QAbstractButton* last);

    void enable(bool back, bool forward);

    // Each returns false when the record set has no rows (nothing moved, nothing to show).
    bool toFirst(RecordSet& records);
    bool toLast(RecordSet& records);
    // `*pastEnd` tells the caller to say "Ultimo Registro" once the record is shown.
    bool step(RecordSet& records, bool forward, bool* pastEnd);

private:
    QAbstractButton* m_first = nullptr;
    QAbstractButton* m_previous = nullptr;
    QAbstractButton* m_next = nullptr;
    QAbstractButton* m_last = nullptr;
};

} // namespace faunora
