// Decoding a 2000 x 2000 photo-like PNG: the library's own path (imaging service off) against Qt's
// PNG reader, in the same run. The ratio that matters is OwnSurfaceLoad / QtReader (goal: <= 1).
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/readers/PngReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace faunora;

namespace {

// Smooth gradients with shading and grain, like a product photo; written by Qt's PNG writer.
const QByteArray& photoPng(bool withAlpha)
{
    // One slot for the opaque picture and one for the one with alpha. An empty array marks a slot
    // not yet filled, so each picture is made and encoded once per run, on first use. Being
    // static, the bytes outlive the benchmarks that hold the returned reference.
    static QByteArray cache[2];
    QByteArray& png = cache[withAlpha ? 1 : 0];
    if (!png.isEmpty())
        return png;
    const int n = 2000;
    QImage image(n, n, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    uint32_t seed = 7;
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < n; ++x) {
            // Unsigned 32-bit arithmetic wraps by definition, and the seed starts at a fixed 7, so
            // every run decodes the same picture.
            seed = seed * 1664525 + 1013904223;
            // The top three bits give 0 to 7, so the grain runs from -4 to 3. One value serves all
            // three channels.
            const int grain = int(seed >> 29) - 4;
            const double shade = 0.5 + 0.5 * std::sin(x / 170.0) * std::cos(y / 230.0);
            const int r = std::clamp(int(90 + 120 * shade) + grain, 0, 255);
            const int g = std::clamp(int(60 + 100 * (1 - shade) + y / 40) + grain, 0, 255);
            const int b = std::clamp(int(40 + x / 20) + grain, 0, 255);
            // Alpha falls from 255 at the top left to 6 at the bottom right: (1999 + 1999) / 16 is
            // 249, and 255 - 249 is 6. No pixel is therefore fully transparent.
            const int a = withAlpha ? std::clamp(255 - (x + y) / 16, 0, 255) : 255;
            line[x] = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return png;
}

void OwnSurfaceLoad(benchmark::State& state)
{
    const QByteArray& png = photoPng(state.range(0));
    // Named, so that it lives until the function returns; an unnamed temporary would be gone
    // before the loop began.
    ImagingSwitchScope ownPath(false, true);
    // One surface serves all iterations, so from the second one on a load replaces an earlier
    // picture.
    ImageSurface surface;
    for (auto _ : state) {
        if (!surface.LoadPicture_Stream(png))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(surface.BitsPointer());
    }
    // Counts decoded pixels at four bytes each, 16,000,000 an iteration, not the PNG's size. All
    // three benchmarks use this figure, so their rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * 2000 * 2000 * 4);
}

void OwnReaderOnly(benchmark::State& state)
{
    const QByteArray& png = photoPng(state.range(0));
    const ConstByteView data(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()));
    PngReadOptions options;
    for (auto _ : state) {
        // Made anew in each iteration, so taking and releasing the pixel memory is part of the
        // time.
        DecodedImage out;
        if (readPng(data, out, options).result != ReadResult::Image)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(out.pixels.pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2000 * 2000 * 4);
}

void QtReader(benchmark::State& state)
{
    QByteArray png = photoPng(state.range(0));
    for (auto _ : state) {
        // A read moves the buffer's position, so each iteration starts with a new buffer and
        // reader over the same bytes.
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2000 * 2000 * 4);
}

} // namespace

// Argument: 0 opaque photo (RGB), 1 photo with alpha (RGBA).
BENCHMARK(QtReader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnSurfaceLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnReaderOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
