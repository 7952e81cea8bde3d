#pragma once
// Targa reader: colour-mapped, true-colour and grey images, plain or RLE, in any row and pixel
// order, with 16-bit attribute alpha governed by the extension area.
#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"

namespace faunora {

// NotRecognised: the header does not make sense or the data is too short for it (Targa has no
// magic number). NoImage: a recognised header whose pixel data is broken or cut short, or whose
// picture is beyond the bounds of PixelBudget.h (refused before the pixels are allocated).
ReadResult readTga(ConstByteView data, DecodedImage& out);

} // namespace faunora
