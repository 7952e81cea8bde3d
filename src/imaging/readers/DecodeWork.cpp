/*
 * Turns header fields and byte counts into PictureWork by arithmetic alone; no pixel is read.
 */
#include "imaging/readers/DecodeWork.h"

#include "imaging/readers/JpegHeader.h"
#include "imaging/readers/PngPixels.h"

namespace faunora {

namespace {

constexpr int64_t kVisitsPerCodedByte = 2;

} // namespace

PictureWork jpegWork(const JpegHeader& header)
{
    return {header.blockVisits, kVisitsPerCodedByte * header.codedBytes};
}

PictureWork pngWork(const PngHeader& header, int64_t dataBytes)
{
    return {int64_t(header.width) * header.height + pngExpectedDataSize(header) / 2, dataBytes};
}

PictureWork bitmapWork(int64_t width, int64_t height, int bits)
{
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, giving 32 bytes, not 30.
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    return {width * height, rowBytes * height / 2};
}

} // namespace faunora
