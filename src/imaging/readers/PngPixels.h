#pragma once
// Decompression, unfiltering, Adam7 and colour conversion of PNG image data into premultiplied
// 32-bit pixels, at the image's size or reduced as it is read.
#include <cstdint>
#include <vector>

#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"

namespace faunora {

// The header values and the palette/transparency read by the chunk walk.
struct PngHeader {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t depth = 0;
    uint8_t colourType = 0;
    uint8_t interlace = 0;
    std::vector<uint8_t> palette;      // PLTE as stored
    std::vector<uint8_t> transparency; // tRNS as stored (palette images: extended to 256 entries)
    int32_t transparentKey = -1;       // -1: no transparency information
};

// Byte count of the decompressed data as the output block is sized: an Adam7 pass that has rows
// but no columns counts one byte per row. 0 when the count does not fit in 32 bits.
int64_t pngExpectedDataSize(const PngHeader& header);

// Byte count the rows really take (passes without columns take none): the least the decompressed
// data must hold for the image to be complete.
int64_t pngRequiredDataSize(const PngHeader& header);

// True when image data of `idatBytes` bytes can give the image's rows at deflate's best ratio and a
// row is no longer than the reader holds: checked before anything of the image's size is taken.
bool pngDataCanGive(const PngHeader& header, int64_t idatBytes);

// Decompresses idat (zlib first when allowed, the built-in inflater when zlib is not allowed or
// refuses the data), unfilters and converts, a row at a time as the data inflates, interlaced or not:
// what is held besides the pixels is two rows of the pass being read. False when any step fails; out
// then holds no image. idat: the data of the IDAT chunks in file order. With an allocator the pixels
// are written into the memory it gives (out.inTarget) instead of out.pixels; a smaller target than
// the image gets each of its pixels as the average of those it covers, the image never held whole.
bool buildPngImage(const PngHeader& header, const std::vector<ConstByteView>& idat, bool useZlib, DecodedImage& out,
                   const PixelAllocator& allocate = {});

} // namespace faunora
