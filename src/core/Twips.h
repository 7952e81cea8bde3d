#pragma once
// The screens were laid out in twips (1/1440 inch); at the usual 96 dots per inch that is 15 a pixel.
#include <QRect>
#include <QtMath>

namespace faunora {

inline int twips(int value) { return qRound(value / 15.0); }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace faunora
