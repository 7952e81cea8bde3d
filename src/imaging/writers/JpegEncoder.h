#pragma once
// The library's own JPEG encoder: baseline JFIF, three components at full resolution (no chroma
// subsampling), floating-point AAN DCT, quantisation tables of T.81 Annex K scaled by the quality,
// and Huffman tables computed from the image's own statistics. Transparency is flattened over a
// fill colour first.
#include <cstddef>

#include "imaging/PixelBuffer.h"
#include "imaging/writers/JpegEntropy.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace faunora {

// The largest width or height written: decoders in common use stop at 65500 pixels.
constexpr int kJpegMaxSide = 65500;

class JpegWriter {
public:
    JpegWriter();

    // Encodes `source` (premultiplied pixels) to `fileName`, or into `out` when the name is empty.
    // `fillColour` is a colour value with red in the low byte; its top byte is ignored. Quality 0
    // fails; above 100 gives tables of all 1s. A failed save leaves no file behind.
    bool SaveAsJPG(const QString& fileName, QByteArray& out, const PixelBuffer& source, int quality,
                   uint32_t fillColour);

    // Quantisation entries of slot 0 (luminance) or 1 (chrominance), zig-zag order, after SetQuality.
    const std::array<int16_t, 64>& quantTable(int slot) const { return quant_[slot]; }
    void SetQuality(int quality);

    // The encoded stream of `source` alone (no file handling); throws JpegError on failure (also for a
    // side above kJpegMaxSide).
    std::vector<uint8_t> encode(const PixelBuffer& source, uint32_t fillColour);

private:
    void buildQuantFactors(int slot);
    void prepareCoefficients(const PixelBuffer& source, uint32_t fillColour);
    size_t optimizeHuffmanTables();
    void writeHeaders(std::vector<uint8_t>& out, size_t& pos) const;
    void writeScan(std::vector<uint8_t>& out, size_t& pos);

    std::array<std::array<int16_t, 64>, 2> quant_{};
    // Multipliers per slot in natural (row-major) order, so the quantiser reads them directly.
    std::array<std::array<float, 64>, 2> multNatural_{};
    int width_ = 0;
    int height_ = 0;
    int blocksX_ = 0;
    int blocksY_ = 0;
    // One run of 64 zig-zag coefficients per block, blocks in raster order (every entry is written,
    // so the arrays are left uninitialised).
    std::array<std::unique_ptr<int16_t[]>, 3> coef_;
    // Gathered while the blocks are made, so that the statistics need not read the arrays again:
    // the DC value of every block, and the AC symbol counts of slot 0 (Y) and slot 1 (Cb, Cr).
    std::array<std::vector<int16_t>, 3> dc_;
    std::array<JpegFrequencies, 2> acCounts_{};
    std::array<JpegHuffmanSlot, 2> dcSlot_;
    std::array<JpegHuffmanSlot, 2> acSlot_;
};

} // namespace faunora
