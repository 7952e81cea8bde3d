// What a block visit, the unit of a picture's decode work (imaging/readers/DecodeWork.h), costs in
// time across the kinds of picture the screens read at a tile's size: real photos baseline and
// progressive, flat pictures of many scans up to the JPEG work rule's edge, PNGs of every depth and a
// bitmap. Each benchmark reports `ns_per_visit`, its decode time over the work its header declares
// and its data takes: the rule holds a picture to what it declares only while one visit costs about
// the same whatever the picture (about 5 ns here, measured).
#include "BenchMain.h"
#include "fuzz/repeats/PictureRepeats.h"
#include "imaging/PictureFiles.h"
#include "imaging/readers/DecodeWork.h"
#include "imaging/readers/JpegHeader.h"
#include "imaging/readers/PngReader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace faunora;

namespace {

// Light that changes across the picture and the grain of detail in every pixel, as a photo has.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525 + 1013904223;
            const int grain = int(seed >> 27) - 16;
            const double shade = 0.5 + 0.5 * std::sin(x / 37.0) * std::cos(y / 53.0);
            const int r = std::clamp(int(90 + 120 * shade) + grain, 0, 255);
            const int g = std::clamp(int(60 + 100 * (1 - shade)) + grain, 0, 255);
            const int b = std::clamp(40 + x * 100 / width + grain, 0, 255);
            line[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    return image;
}

QByteArray written(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

ConstByteView viewOf(const QByteArray& bytes)
{
    return ConstByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// The work a picture's header declares and its data takes.
int64_t workOf(const QByteArray& bytes)
{
    JpegHeader jpeg;
    if (readJpegHeader(viewOf(bytes), jpeg))
        return jpegWork(jpeg).total();
    PngHeader png;
    if (readPngHeader(viewOf(bytes), png))
        return pngWork(png, bytes.size()).total();
    return 0;
}

// A flat grey picture of `refinements` empty refinements of its AC, scan by scan.
QByteArray refinedFlat(int width, int height, int refinements)
{
    using repeats::JpegScan;
    QList<JpegScan> scans{{{0}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 1}};
    for (int i = 0; i < refinements; ++i)
        scans.append({{0}, 1, 63, 1, 0});
    return repeats::picturedetail::jpegOfScans(width, height, {{1, 1}}, scans);
}

struct Kind {
    const char* name;
    QByteArray (*make)();
};

const Kind kKinds[] = {
    {"12 MP photo, baseline", [] { return written(photo(4000, 3000), "jpeg"); }},
    {"12 MP photo, progressive", [] { return written(photo(4000, 3000), "jpeg", true); }},
    {"flat grey 8000 x 6000, libjpeg's six scans", [] {
         QImage grey(8000, 6000, QImage::Format_Grayscale8);
         grey.fill(200);
         return written(grey, "jpeg", true);
     }},
    {"flat grey 4096 x 4096, 19 refinements (the rule's edge)", [] { return refinedFlat(4096, 4096, 19); }},
    {"flat grey 2048 x 2048, one scan", [] { return refinedFlat(2048, 2048, 0); }},
    {"2 MP screenshot-like PNG", [] { return written(photo(1920, 1080), "png"); }},
    {"one-bit PNG of 8192 x 8191", [] { return repeats::picturedetail::pngOfZeros(8192, 8191, 1, false, 0); }},
    {"RGB PNG of 8000 x 8000", [] { return repeats::picturedetail::pngOfZeros(8000, 8000, 8, false, 2); }},
    {"RGBA 16-bit PNG of 8000 x 8000, interlaced", [] { return repeats::picturedetail::pngOfZeros(8000, 8000, 16, true); }},
};

void DecodeAtATile(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const QByteArray bytes = kind.make();
    const int64_t work = workOf(bytes);
    for (auto _ : state) {
        const QImage tile = ImageHelpers::ReadPictureBytes(bytes, {}, QSize(100, 100));
        if (tile.isNull())
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(tile.constBits());
    }
    state.counters["visits"] = double(work);
    state.counters["ns_per_visit"] = benchmark::Counter(double(work) * 1e-9 * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(DecodeAtATile)->DenseRange(0, int(std::size(kKinds)) - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ImageHelpers::allowQtReadsUpToPixelCap();
    return faunora::bench::runRegisteredBenchmarks(argc, argv);
}
