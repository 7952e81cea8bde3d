// Encoding speed of the library's own JPEG and PNG writers against Qt's writers on the same picture
// in the same run: a 2000 x 2000 photo-like image, JPEG at quality 85.
#include <cstddef>

#include "imaging/PixelBuffer.h"
#include "imaging/writers/JpegEncoder.h"
#include "imaging/writers/PngWriter.h"

#include <QBuffer>
#include "BenchMain.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace faunora;

namespace {

constexpr int kSide = 2000;

// Smooth shading, edges and grain, like a product photo (fixed, so every run measures the same).
const PixelBuffer& Photo()
{
    // Built by the lambda on the first call and kept, so later calls only return a reference.
    static const PixelBuffer photo = [] {
        PixelBuffer p;
        p.width = kSide;
        p.height = kSide;
        // Every pixel below has alpha 255, where premultiplied and plain colours are the same, so
        // the flag holds without any scaling.
        p.premultiplied = true;
        p.pixels.resize(size_t(kSide) * kSide);
        uint32_t seed = 2024;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Positions are fractions from 0 to just under 1, so the waves keep their number
                // across the picture if kSide changes.
                double fx = double(x) / kSide, fy = double(y) / kSide;
                double r = 128 + 90 * std::sin(fx * 7.0 + fy * 3.0) + 30 * std::cos(fx * 41.0);
                double g = 120 + 80 * std::cos(fy * 6.0 - fx * 2.0);
                double b = 110 + 70 * std::sin((fx + fy) * 11.0);
                // Squares of 250 pixels form a board of 8 x 8. The one at (0, 0) has an even sum
                // and is changed; the next, from x = 250, has the sum 1 and is not.
                if ((x / 250 + y / 250) % 2 == 0) { // hard-edged areas, as objects on a backdrop
                    r *= 0.6;
                    b = 255 - b;
                }
                seed = seed * 1664525u + 1013904223u;
                // The top four bits give 0 to 15, so the grain runs from -8 to 7.
                int grain = int(seed >> 28) - 8;
                // Clamping comes after the grain and before the cast. Red can reach (128 - 120) *
                // 0.6 = 4.8, and with grain -8 that is -3.2; cast unclamped, a negative value
                // would spill into the other channels' bits.
                auto clamp = [&](double v) { return uint32_t(std::lround(std::clamp(v + grain, 0.0, 255.0))); };
                p.pixels[size_t(y) * kSide + size_t(x)] = 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
            }
        return p;
    }();
    return photo;
}

const QImage& PhotoImage()
{
    static const QImage image = [] {
        const PixelBuffer& p = Photo();
        QImage img(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
        // Both sides hold 32-bit pixels in the same channel order, so rows are copied as they are.
        // Going through scanLine avoids relying on how QImage spaces its rows.
        for (int y = 0; y < p.height; ++y)
            std::memcpy(img.scanLine(y), p.pixels.data() + size_t(y) * size_t(p.width), size_t(p.width) * 4);
        return img;
    }();
    return image;
}

// Encodes the shared picture into a new array. A quality of -1 leaves the choice to Qt's writer.
// The buffer and the writer are set up in each call, so that counts in the measured time.
QByteArray QtEncode(const char* format, int quality)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, format);
    writer.setQuality(quality);
    writer.write(PhotoImage());
    return out;
}

void BM_JpegOwn(benchmark::State& state)
{
    // Called for its side effect: the picture is built here, before the timed loop, instead of
    // within the first iteration.
    Photo();
    size_t bytes = 0;
    for (auto _ : state) {
        JpegWriter w;
        QByteArray out;
        w.SaveAsJPG(QString(), out, Photo(), 85, 0);
        bytes = size_t(out.size());
    }
    // The size of the last iteration's output, reported so that a writer's speed can be weighed
    // against how well it compresses.
    state.counters["bytes"] = double(bytes);
}

void BM_JpegQt(benchmark::State& state)
{
    // Builds the QImage and, through it, Photo(), so neither falls into the timed loop.
    PhotoImage();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = size_t(QtEncode("jpeg", 85).size());
    state.counters["bytes"] = double(bytes);
}

void BM_PngOwn(benchmark::State& state)
{
    Photo();
    size_t bytes = 0;
    for (auto _ : state) {
        PngWriter w;
        QByteArray out;
        w.SaveAsPNG(Photo(), 0, QString(), out);
        bytes = size_t(out.size());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_PngQt(benchmark::State& state)
{
    PhotoImage();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = size_t(QtEncode("png", -1).size());
    state.counters["bytes"] = double(bytes);
}

} // namespace

// Each benchmark runs for at least two seconds, which gives slow encodes more iterations to
// average over.
BENCHMARK(BM_JpegOwn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JpegQt)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PngOwn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PngQt)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first.
    // The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return faunora::bench::runRegisteredBenchmarks(argc, argv);
}
