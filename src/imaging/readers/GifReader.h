#pragma once
// GIF reader (87a and 89a): the first image of the data, at its own size, with the transparent
// colour of the last graphic control extension before it turned into alpha. LZW is decoded here.
#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"

namespace faunora {

// NotRecognised: not GIF, no image descriptor, no colour table or no image data. NoImage: GIF
// whose blocks run past the end of the data, whose image data is broken or cut short, or whose picture
// is over the pixel cap or more than its data could give (PixelBudget.h), refused before decoding.
ReadResult readGif(ConstByteView data, DecodedImage& out);

} // namespace faunora
