// ResamplePixels and MirrorPixels: the scaled and the mirrored copies of a source rectangle that the
// own drawing path and the geometry operations compose or keep.
#include "imaging/ImageSurface.h"
#include "imaging/LightnessPass.h"
#include "imaging/Sampling.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace faunora {

namespace {

// The copy goes over host's pixels, or into 'produced' (w x h) when there is no host.
bool openOutput(ImageSurface* host, int w, int h, PixelBlock& produced, ByteView& out)
{
    // A host's pixels are written in place, so its size must already agree with what the caller is
    // going to write.
    if (host) {
        out = ImageHelpers::MapSurfaceBits(host);
        return true;
    }
    if (!produced.allocate(w, h))
        return false;
    out = produced.view();
    return true;
}

// Hands a produced block to the caller and applies a pending lightness change once.
void finishOutput(ImageSurface* host, PixelBlock& outBlock, PixelBlock& produced, const ByteView& out,
                  float& LightAdjustment)
{
    // The view in out was taken before this move and is used after it, so moving a block has to
    // hand over the same memory.
    if (!host)
        outBlock = std::move(produced);
    if (LightAdjustment != 0) {
        applyLightness(out, LightAdjustment);
        // Zero tells the caller that the change is done, which keeps the next stage from applying
        // it again.
        LightAdjustment = 0;
    }
}

} // namespace

// Two uses share this code. Without a host the destination size sets the scale and negative
// coordinates cut the result; with one, the host's size sets the scale and destX and destY shift
// the point sampled. The by-reference arguments change on success alone.
bool ImageSurface::ResamplePixels(DeviceContext* /*destinationDC*/, PixelBlock& outBlock, PixelBlock& srcBlock,
                                  ImageSurface* host, int SrcX, int SrcY, int srcWidth, int srcHeight, int destX,
                                  int destY, int& destWidth, int& destHeight, float& LightAdjustment)
{
    // Reading and writing the same pixels would sample values already overwritten.
    if (host == this)
        return false;
    if (srcWidth == 0)
        srcWidth = m_width;
    if (srcHeight == 0)
        srcHeight = m_height;

    SourcePixels src;
    // A prepared block goes before the surface's own pixels, and works even when the surface has
    // no image.
    if (!srcBlock.isEmpty())
        src = SourcePixels{srcBlock.bytes.data(), srcBlock.width, srcBlock.height};
    else if (m_handle != 0)
        src = SourcePixels{m_bits.data(), m_width, m_height};
    else
        return false;

    int w, h, ox, oy;
    double xr, yr;
    if (!host) {
        w = std::abs(destWidth);
        h = std::abs(destHeight);
        if (w == 0 || h == 0)
            return false;
        // The scale is taken before the cut below, so cutting does not alter it. With a source of
        // 100 shown at 50, xr is 2; at destX -10, w becomes 40 and ox 10, and the first column
        // kept samples source column 20.
        xr = double(srcWidth) / w;
        yr = double(srcHeight) / h;
        ox = 0;
        oy = 0;
        if (destX < 0) {
            w += destX;
            ox = -destX;
        }
        // No offset is needed as for columns: rows count from the bottom, so losing the top ones
        // removes the highest numbers and row 0 stays where it was.
        if (destY < 0)
            h += destY;
    } else {
        w = host->Width();
        h = host->Height();
        if (w <= 0 || h <= 0)
            return false;
        xr = double(srcWidth) / w;
        yr = double(srcHeight) / h;
        ox = destX;
        oy = destY;
    }
    if (w <= 0 || h <= 0)
        return false;

    // The rectangle must lie inside the source.
    const int srcYb = src.height - srcHeight - SrcY;
    // srcYb is the rectangle's lowest row counted from the bottom: height 100, SrcY 10 and
    // srcHeight 30 give 60. A negative value means the rectangle runs past the lower edge.
    if (SrcX < 0 || SrcY < 0 || srcWidth <= 0 || srcHeight <= 0 || int64_t(SrcX) + srcWidth > src.width || srcYb < 0)
        return false;
    const SampleRect rect{SrcX, SrcX + srcWidth, srcYb, srcYb + srcHeight};

    PixelBlock produced;
    ByteView out;
    if (!openOutput(host, w, h, produced, out))
        return false;

    if (!m_highQualityInterpolation) {
        // Source columns once per call (clamped into the rectangle), source rows once per row.
        std::vector<int> columns(static_cast<size_t>(w));
        // The clamp is what keeps the copy below inside the row, since src.pixel checks column 0
        // alone. With xr 2 and SrcX 5, output column 3 reads source column 11.
        for (int i = 0; i < w; ++i)
            columns[size_t(i)] = clampInt(int(std::floor((i + ox) * xr + SrcX)), rect.left, rect.right - 1);
        for (int y = h - 1; y >= 0; --y) {
            const int row = clampInt(int(std::floor((y + oy) * yr)) + srcYb, rect.bottom, rect.top - 1);
            const uint8_t* from = src.pixel(0, row);
            uint32_t* line = reinterpret_cast<uint32_t*>(out.row(y));
            if (!from || !line)
                continue;
            for (int i = 0; i < w; ++i)
                std::memcpy(line + i, from + size_t(columns[size_t(i)]) * 4, 4);
        }
    } else {
        // Column taps once per call, row taps once per row.
        std::vector<BilinearTap> columns(static_cast<size_t>(w));
        // Output column 0 lies exactly on the first source column. Enlarging 2 columns to 4 gives
        // steps of 0.5: column 1 mixes both sources equally, and column 3, at 1.5, takes the last
        // source column alone.
        for (int i = 0; i < w; ++i)
            columns[size_t(i)] = bilinearTap((i + ox) * xr + SrcX, rect.left, rect.right);
        for (int y = h - 1; y >= 0; --y) {
            const BilinearTap rowTap = bilinearTap((y + oy) * yr + srcYb, rect.bottom, rect.top);
            // The upper row is fetched just when it has weight; at the rectangle's last row there
            // is no neighbour that may be read.
            const uint8_t* rows[2] = {src.pixel(0, rowTap.index), rowTap.weight1 != 0 ? src.pixel(0, rowTap.index + 1)
                                                                                    : nullptr};
            uint8_t* line = out.row(y);
            if (!rows[0])
                continue;
            for (int i = 0; i < w; ++i)
                blendTaps(rows, rowTap, columns[size_t(i)], line + size_t(i) * 4);
        }
    }

    // Reports the size really produced, after any cut, which Render passes on to the compositing.
    destWidth = w;
    destHeight = h;
    // Cleared after the last read but before the result is handed over, so the same block could
    // serve as both source and output.
    srcBlock.clear();
    finishOutput(host, outBlock, produced, out, LightAdjustment);
    return true;
}

// Makes an unscaled mirrored copy of the rectangle. False covers both nothing to mirror and
// failure, and leaves every argument as it was, so callers go on with the unmirrored pixels.
bool ImageSurface::MirrorPixels(int& SrcX, int& SrcY, int srcWidth, int srcHeight, int& destWidth, int& destHeight,
                                PixelBlock& outBlock, ImageSurface* host, float& LightAdjustment)
{
    if (destWidth > 0 && destHeight > 0)
        return false;
    if (m_handle == 0 || srcWidth <= 0 || srcHeight <= 0 || host == this)
        return false;
    // The copy is one pixel to one pixel, so a host of another size cannot take it.
    if (host && (host->Width() != srcWidth || host->Height() != srcHeight))
        return false;
    PixelBlock produced;
    ByteView out;
    if (!openOutput(host, srcWidth, srcHeight, produced, out))
        return false;
    const bool flip = destHeight < 0;
    const bool mirror = destWidth <= 0;
    for (int r = 0; r < srcHeight; ++r) {
        // r counts rows from the top while the output is stored from the bottom, hence the
        // reversed index.
        uint8_t* line = out.row(srcHeight - 1 - r);
        for (int c = 0; c < srcWidth; ++c) {
            int sx, sy;
            if (!flip) {
                // Columns are read from the rectangle's right edge inwards: SrcX 10 and width 4
                // read 13, 12, 11, 10.
                sx = SrcX + srcWidth - 1 - c;
                sy = SrcY + r;
            } else if (mirror) {
                sx = m_width - 1 - SrcX - c;
                sy = m_height - 1 - SrcY - r;
            } else {
                sx = SrcX + c;
                sy = m_height - 1 - SrcY - r;
            }
            uint8_t* d = line + size_t(c) * 4;
            const uint8_t* s = pixelAddress(sx, sy);
            // Positions for which there is no source pixel become fully transparent.
            if (s)
                std::memcpy(d, s, 4);
            else
                std::memset(d, 0, 4);
        }
    }
    // The copy starts at its own corner and is already turned, so the origin goes to 0 and the
    // sizes become positive; otherwise a later step would shift or mirror it again.
    SrcX = 0;
    SrcY = 0;
    destWidth = std::abs(destWidth);
    destHeight = std::abs(destHeight);
    finishOutput(host, outBlock, produced, out, LightAdjustment);
    return true;
}

} // namespace faunora
