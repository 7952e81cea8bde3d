// What a photo screen waits for: fitting a 2000 x 2000 photo into a 500 x 500 picture box and drawing
// it, on the library's own path (nearest and bilinear) against QPainter's smooth scaling in the same run.
#include "imaging/DeviceContext.h"
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"

#include "BenchMain.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

using namespace faunora;

namespace {

// Four photo pixels to one box pixel each way, so 16 photo pixels stand behind each pixel of the
// box.
constexpr int kPhoto = 2000;
constexpr int kBox = 500;

QImage photo()
{
    static const QImage image = [] {
        QImage img(kPhoto, kPhoto, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < kPhoto; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // The mask wraps each channel at 256: red is 255 at x = 85 and 2 at x = 86, which
            // gives sharp steps all over the picture. Alpha stays at 255, so premultiplied values
            // need no scaling.
            for (int x = 0; x < kPhoto; ++x)
                line[x] = qRgba((x * 3) & 255, (y * 5) & 255, ((x ^ y) * 7) & 255, 255);
        }
        return img;
    }();
    return image;
}

// Makes a surface holding the photo and hands it to the caller, who owns it. `smooth` is the only
// setting that differs between the nearest and bilinear benchmarks.
std::unique_ptr<ImageSurface> photoSurface(bool smooth)
{
    ImagingSwitchScope ownPaths(false, true);
    auto s = std::make_unique<ImageSurface>();
    // Must come before the copy, which writes straight into the surface's rows.
    s->InitializeSurface(kPhoto, kPhoto);
    const QImage img = photo();
    for (int y = 0; y < kPhoto; ++y)
        std::memcpy(s->pixelAddress(0, y), img.constScanLine(y), size_t(s->scanWidth()));
    s->setAlpha(0);
    s->setIsAlphaBlendFriendly(false);      // the library's own compositing
    s->setHighQualityInterpolation(smooth);
    return s;
}

void ownPath(benchmark::State& state, bool smooth)
{
    auto s = photoSurface(smooth);
    // Declared before the device context that points to it, so it is destroyed after it.
    QImage box(kBox, kBox, QImage::Format_RGB32);
    DeviceContext dc(&box);
    for (auto _ : state) {
        // Each iteration draws on a fresh white box. The fill is timed, but the other benchmarks
        // here do it too, so the comparison stays fair.
        box.fill(Qt::white);
        int w = 0, h = 0;
        // Must run before Render, which is given w and h as they stand after this call.
        s->ScaleImage(kBox, kBox, w, h, 0);
        const bool ok = s->Render(&dc, kBox / 2, kBox / 2, w, h, 0, 0, 0, 0, 100, true, true, nullptr, -1, 0, 0, true);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_OwnPathNearest(benchmark::State& state) { ownPath(state, false); }
void BM_OwnPathBilinear(benchmark::State& state) { ownPath(state, true); }

void BM_QPainterSmooth(benchmark::State& state)
{
    const QImage img = photo();
    QImage box(kBox, kBox, QImage::Format_RGB32);
    for (auto _ : state) {
        box.fill(Qt::white);
        // The painter is opened and closed within each iteration, so its set-up counts towards the
        // time.
        QPainter p(&box);
        // Without this hint QPainter would scale by nearest pixel, and the comparison would be
        // with a cheaper method.
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, kBox, kBox), img);
        // Ends the painting before the box's pixels are touched.
        p.end();
        benchmark::DoNotOptimize(box.bits());
    }
}

void BM_BridgePath(benchmark::State& state)
{
    // Set before the surface is made and in force until the function returns, so it covers
    // filling, scaling and drawing alike.
    ImagingSwitchScope bridge(true, true);
    ImageSurface s;
    s.InitializeSurface(kPhoto, kPhoto);
    const QImage img = photo();
    for (int y = 0; y < kPhoto; ++y)
        std::memcpy(s.pixelAddress(0, y), img.constScanLine(y), size_t(s.scanWidth()));
    QImage box(kBox, kBox, QImage::Format_RGB32);
    DeviceContext dc(&box);
    for (auto _ : state) {
        box.fill(Qt::white);
        int w = 0, h = 0;
        s.ScaleImage(kBox, kBox, w, h, 0);
        // The same arguments as in ownPath, so a difference in time does not come from the call.
        const bool ok = s.Render(&dc, kBox / 2, kBox / 2, w, h, 0, 0, 0, 0, 100, true, true, nullptr, -1, 0, 0, true);
        benchmark::DoNotOptimize(ok);
    }
}

} // namespace

BENCHMARK(BM_OwnPathNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnPathBilinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgePath)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before the application object is made, which reads it to choose the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return faunora::bench::runRegisteredBenchmarks(argc, argv);
}
