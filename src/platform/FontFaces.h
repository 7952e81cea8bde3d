#pragma once
// The Windows type faces the screens name, and the free faces installed by scripts/setup that stand in
// for them: one table for the whole program, so a style sheet or a font that names "Comic Sans MS" or
// "Arial Black" shows the nearest face here, not whatever the machine falls back to.
#include <QFont>
#include <QString>

namespace faunora {

// Makes every Windows face of the table resolve to its free stand-in (called by the application object).
void installFontFaces();

// A font of a Windows face at the given size. A face that is heavy by itself (Arial Black) keeps its
// weight, since its stand-in is the bold cut of an ordinary face.
QFont windowsFont(const QString& face, double pointSize, bool bold = false);

// The Windows face's ascent in ems (how far below the top of a line its baseline lies): a design
// that places text from the top of a box relies on it, whatever the stand-in's own ascent.
double windowsFaceAscent(const QString& face);

} // namespace faunora
