#include "platform/FontFaces.h"

#include <QStringList>

namespace faunora {

namespace {

// Each face's stand-in is of its width class (a wide face by a wide one, a condensed one by a narrow
// one), and keeps the face's ascent (its baseline's depth below the top of a line, in ems), so that a
// text drawn from the top of a box sits where the design put it.
struct FaceStandIn {
    const char* windowsFace;
    const char* freeFaces; // in order of preference, separated by ";"
    QFont::Weight weight;
    QFont::StyleHint hint;
    double ascent;
};

const FaceStandIn kFaces[] = {
    {"Arial", "Liberation Sans;DejaVu Sans", QFont::Normal, QFont::SansSerif, 0.905},
    {"Arial Black", "DejaVu Sans;Liberation Sans", QFont::Black, QFont::SansSerif, 1.1},
    {"Impact", "Liberation Sans Narrow;DejaVu Sans", QFont::Bold, QFont::SansSerif, 1.009},
    {"MS Sans Serif", "Liberation Sans;DejaVu Sans", QFont::Normal, QFont::SansSerif, 0.905},
    {"Small Fonts", "Liberation Sans Narrow;Liberation Sans", QFont::Normal, QFont::SansSerif, 0.905},
    {"Tahoma", "Liberation Sans;DejaVu Sans", QFont::Normal, QFont::SansSerif, 1.0},
    {"Verdana", "DejaVu Sans;Liberation Sans", QFont::Normal, QFont::SansSerif, 1.005},
    {"Times New Roman", "Liberation Serif;DejaVu Serif", QFont::Normal, QFont::Serif, 0.891},
    {"Courier New", "Liberation Mono;DejaVu Sans Mono", QFont::Normal, QFont::TypeWriter, 0.833},
    {"Comic Sans MS", "Comic Neue;DejaVu Sans", QFont::Normal, QFont::SansSerif, 1.102},
};

const FaceStandIn* standInOf(const QString& face)
{
    for (const FaceStandIn& f : kFaces)
        if (face.compare(QLatin1String(f.windowsFace), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

void installFontFaces()
{
    for (const FaceStandIn& f : kFaces)
        QFont::insertSubstitutions(QString::fromLatin1(f.windowsFace),
                                   QString::fromLatin1(f.freeFaces).split(QLatin1Char(';')));
}

double windowsFaceAscent(const QString& face)
{
    const FaceStandIn* standIn = standInOf(face);
    return standIn ? standIn->ascent : 0.905;
}

QFont windowsFont(const QString& face, double pointSize, bool bold)
{
    QFont font(face);
    font.setPointSizeF(pointSize);
    const FaceStandIn* standIn = standInOf(face);
    QFont::Weight weight = standIn ? standIn->weight : QFont::Normal;
    if (bold)
        weight = std::max(weight, QFont::Bold);
    font.setWeight(weight);
    if (standIn)
        font.setStyleHint(standIn->hint);
    return font;
}

} // namespace faunora
