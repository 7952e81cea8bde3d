#pragma once
// The masked boxes of the sign-up (dates, postal code, phones) take a key only when it puts a
// character where the mask expects one. A key the mask refuses (a letter in the postal code, a blank
// in a date) leaves the box as it was: the text the box had selected on taking the focus is not
// wiped by a key that then puts nothing in its place.
class QChar;
class QLineEdit;

namespace faunora {

// Refused keys (on-screen or physical) go no further than the box.
void refuseKeysOutsideMask(QLineEdit* box);

// Whether typing `typed` into the box puts it in: the mask's first position for typing at or after
// the cursor (the selection's start) is there and takes that character.
bool maskTakes(const QLineEdit& box, QChar typed);

} // namespace faunora
