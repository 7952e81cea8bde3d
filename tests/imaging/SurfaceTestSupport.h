#pragma once
// Surfaces made from generated pixel buffers, and their pixels read back as 0xAARRGGBB.
#include "WriterTestSupport.h"

#include "imaging/ImageSurface.h"

#include <memory>

namespace faunora::testing {

inline std::unique_ptr<ImageSurface> Surface(const PixelBuffer& p, int alpha)
{
    auto s = std::make_unique<ImageSurface>();
    EXPECT_TRUE(s->CopyFromPixelBuffer(p));
    s->setAlpha(alpha);
    return s;
}

// Pixel x of top-down row y; the point must lie on the surface.
inline uint32_t At(const ImageSurface& s, int x, int y)
{
    const uint8_t* p = s.pixelAddress(x, y);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace faunora::testing
