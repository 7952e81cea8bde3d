#pragma once
// The lightness pass over 32-bit premultiplied pixels, shared by the effects and the pixel routines.
#include "imaging/ImageHelpers.h"

namespace faunora {

// Lightens (positive) or darkens (negative) by percent every pixel of the view whose alpha is not 0.
void applyLightness(const ByteView& pixels, float lightness);
// The same for one pixel (blue, green, red, alpha).
void applyLightnessToPixel(uint8_t* pixel, float factor);
// The factor of a lightness percent: lightness / 100 x 255 in single precision.
float lightnessFactor(float lightness);

} // namespace faunora
