#include "platform/FontFaces.h"

#include <QStringList>

namespace faunora {

namespace {

struct FaceStandIn {
    const char* windowsFace;
    const char* freeFaces; // in order of preference, separated by ";"
    QFont::Weight weight;
    QFont::StyleHint hint;
};

const FaceStandIn kFaces[] = {
    {"Arial", "Liberation Sans;DejaVu Sans", QFont::Normal, QFont::SansSerif},
    {"Arial Black", "DejaVu Sans;Liberation Sans", QFont::Black, QFont::SansSerif},
    {"Impact", "DejaVu Sans;Liberation Sans", QFont::Bold, QFont::SansSerif},
    {"MS Sans Serif", "Liberation Sans;DejaVu Sans", QFont::Normal, QFont::SansSerif},
    {"Small Fonts", "Liberation Sans;DejaVu Sans", QFont::Normal, QFont::SansSerif},
    {"Tahoma", "DejaVu Sans;Liberation Sans", QFont::Normal, QFont::SansSerif},
    {"Verdana", "DejaVu Sans;Liberation Sans", QFont::Normal, QFont::SansSerif},
    {"Times New Roman", "Liberation Serif;DejaVu Serif", QFont::Normal, QFont::Serif},
    {"Courier New", "Liberation Mono;DejaVu Sans Mono", QFont::Normal, QFont::TypeWriter},
    {"Comic Sans MS", "Comic Neue;DejaVu Sans", QFont::Normal, QFont::SansSerif},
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
