#pragma once
// What decoding a picture at its own size takes, whatever its format, in the work rule's unit: a block
// visit (JpegHeader.h), about 5 ns of an optimised build, measured (bench_imaging_picture_work). It is
// known from the picture's header before any pixel is made: `declared` is the work its size and
// structure declare (pixels and rows; a JPEG's scans, segments and kept coefficients), `data` what
// its coded bytes take as they are decoded. Whatever a file's bytes hold, they earn no work: a
// picture's declared work is bounded by its pixels alone.
#include <cstdint>

namespace faunora {

struct JpegHeader;
struct PngHeader;

struct PictureWork {
    int64_t declared = 0;
    int64_t data = 0;
    int64_t total() const { return declared + data; }
};

// A JPEG: its declared block visits (every scan, restart and segment, and the pixels made from kept
// coefficients, JpegHeader.h), and two visits for each coded byte.
PictureWork jpegWork(const JpegHeader& header);
// A PNG of `dataBytes` bytes: each pixel made, half a visit for each byte of its rows as they
// inflate and are unfiltered, one for each byte of its data.
PictureWork pngWork(const PngHeader& header, int64_t dataBytes);
// A bitmap of `bits` a pixel: each pixel made and half a visit for each byte of its rows (its data).
PictureWork bitmapWork(int64_t width, int64_t height, int bits);

} // namespace faunora
