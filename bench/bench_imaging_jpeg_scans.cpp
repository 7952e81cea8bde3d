// What each kind of JPEG scan costs Qt's decoder (the build's libjpeg-turbo through QImageReader, as
// ReadPictureBytes asks it for a tile of 100 pixels or at the picture's own size, without the header's
// checks), for each block it covers: the figures the work rule's charges come from (JpegHeader.h).
// `ScanCost` decodes a picture with and without 16 more scans of a kind (or 500 segments) and reports
// `ns_each`, the difference over the blocks those scans cover; `KeptOutput` what is left of a complete
// two-scan picture's decode once its scans are taken away (the coefficients' memory and the pixels
// made from them); `WholePicture` ordinary pictures and the generator's costly ones, with the work
// they declare (`visits_a_block`, `x_ordinary`: over what libjpeg's script of the same frame
// declares, `within` the rule) and the time a declared visit took (`ns_per_visit`, about 5 ns).
#include "BenchMain.h"
#include "fuzz/repeats/PictureRepeats.h"
#include "imaging/PictureFiles.h"
#include "imaging/readers/DecodeWork.h"
#include "imaging/readers/JpegHeader.h"
#include "support/Pictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

using namespace faunora;
using repeats::JpegScan;
using repeats::picturedetail::jpegOfScans;

namespace {

// Qt's decode of the bytes at the size shown, as the picture reader asks it, without the header's checks.
double decodeSeconds(const QByteArray& bytes, const QSize& shown)
{
    const auto start = std::chrono::steady_clock::now();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    const QSize own = reader.size();
    const QSize size = ImageHelpers::pictureReadSize(own, shown);
    if (size != own)
        reader.setScaledSize(size);
    const QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QSize shownFor(const benchmark::State& state) { return state.range(1) ? QSize(100, 100) : QSize(); }
std::string sizeLabel(const benchmark::State& state) { return state.range(1) ? ", tile" : ", own size"; }

using Sampling = QList<QPair<int, int>>;
const Sampling kGrey{{1, 1}}, kFine{{1, 1}, {1, 1}, {1, 1}}, kHalved{{2, 2}, {1, 1}, {1, 1}};

// A kind of scan or segment: a picture made with `n` of them (n = 0, then `count`), and what each
// one's cost is divided by (the blocks its scan covers, or one for a segment).
struct Kind {
    std::string name;
    std::function<QByteArray(int n)> make;
    int count;
    double units;
};

// A grey picture of 8192 x 8191 (the most blocks a multi-scan decoder may keep: its coefficients pass
// every cache) complete (every coefficient known, so its output pass smooths nothing), and `n` scans
// more; with `restart`, a restart interval of that many blocks whose markers the data lacks.
const QList<JpegScan> kCompleteGrey{{{0}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}};

Kind greyScans(const char* name, const JpegScan& scan, int count = 16, int width = 8192, int height = 8191, int restart = 0)
{
    return {name,
            [=](int n) { return jpegOfScans(width, height, kGrey, kCompleteGrey + QList<JpegScan>(n, scan), false, 0, restart); },
            count, double((width + 7) / 8) * ((height + 7) / 8)};
}

std::vector<Kind> kinds()
{
    std::vector<Kind> all{
        greyScans("AC first, EOB runs", {{0}, 1, 63, 0, 0}),
        greyScans("AC first, no data", {{0}, 1, 63, 0, 0, false}),
        greyScans("AC first, a coefficient in every block (band 1, two bits a block)", {{0}, 1, 1, 0, 0, true, false, 0, true}),
        greyScans("AC first, a coefficient in every block (band 1-63, four bits a block)", {{0}, 1, 63, 0, 0, true, false, 0, true}),
        greyScans("AC first, a coefficient in every block, 2048 x 2048 (in cache)", {{0}, 1, 1, 0, 0, true, false, 0, true}, 64, 2048, 2048),
        greyScans("AC refine, band 1", {{0}, 1, 1, 1, 0}),
        greyScans("AC refine, band 8", {{0}, 1, 8, 1, 0}),
        greyScans("AC refine, band 32", {{0}, 1, 32, 1, 0}),
        greyScans("AC refine, band 63", {{0}, 1, 63, 1, 0}),
        greyScans("AC refine, band 63, no data", {{0}, 1, 63, 1, 0, false}),
        greyScans("DC first, a bit a block", {{0}, 0, 0, 0, 0}),
        greyScans("DC first, no data", {{0}, 0, 0, 0, 0, false}),
        greyScans("DC refine, a bit a block", {{0}, 0, 0, 1, 0}),
        greyScans("DC refine, no data", {{0}, 0, 0, 1, 0, false}),
        // The output pass smooths an incomplete picture: one AC first of Al 1 leaves it so.
        greyScans("AC first of Al 1, then a smoothed output pass", {{0}, 1, 63, 0, 1}, 1),
        greyScans("AC refine, band 1, 2048 x 2048 (in cache)", {{0}, 1, 1, 1, 0}, 64, 2048, 2048),
        greyScans("AC refine, band 63, 2048 x 2048 (in cache)", {{0}, 1, 63, 1, 0}, 64, 2048, 2048),
        greyScans("AC first, EOB runs, 2048 x 2048 (in cache)", {{0}, 1, 63, 0, 0}, 64, 2048, 2048),
        greyScans("DC first, a bit a block, 2048 x 2048 (in cache)", {{0}, 0, 0, 0, 0}, 64, 2048, 2048),
        greyScans("AC first, EOB runs, a restart interval of 1", {{0}, 1, 63, 0, 0}, 16, 8192, 8191, 1),
        greyScans("AC refine, band 1, a restart interval of 1", {{0}, 1, 1, 1, 0}, 16, 8192, 8191, 1),
        greyScans("DC first, a bit a block, a restart interval of 1", {{0}, 0, 0, 0, 0}, 16, 8192, 8191, 1),
        greyScans("a scan of 64 x 64 (its start)", {{0}, 1, 63, 0, 0}, 500, 64, 64),
    };
    for (const auto& [name, sampling, side] : {std::tuple{"4:4:4", kFine, 4728}, std::tuple{"4:2:0", kHalved, 6688}}) {
        const qint64 mcus = qint64((side + 8 * sampling[0].first - 1) / (8 * sampling[0].first)) *
                            ((side + 8 * sampling[0].second - 1) / (8 * sampling[0].second));
        const int lumaBlocks = sampling[0].first * sampling[0].second;
        const QList<JpegScan> complete{{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}, {{1}, 1, 63, 0, 0}, {{2}, 1, 63, 0, 0}};
        all.push_back({std::string("DC first interleaved ") + name + ", a bit a block",
                       [=](int n) {
                           QList<JpegScan> scans = complete;
                           for (int i = 0; i < n; ++i)
                               scans << JpegScan{{0, 1, 2}, 0, 0, 0, 0};
                           return jpegOfScans(side, side, sampling, scans);
                       },
                       8, double(mcus * (lumaBlocks + 2))});
    }
    const auto small = [](int n, bool tables, int comments) {
        return jpegOfScans(64, 64, kGrey, kCompleteGrey + QList<JpegScan>(tables ? n : 0, {{0}, 1, 63, 0, 0}), tables, comments);
    };
    all.push_back({"a Huffman table and a scan of 64 x 64", [=](int n) { return small(n, true, 0); }, 500, 1});
    all.push_back({"a comment", [=](int n) { return small(n, false, n); }, 1000, 1});
    return all;
}

void ScanCost(benchmark::State& state)
{
    const Kind kind = kinds()[size_t(state.range(0))];
    const QSize shown = shownFor(state);
    state.SetLabel(kind.name + sizeLabel(state));
    const QByteArray base = kind.make(0), extended = kind.make(kind.count);
    double baseSeconds = 0, extraSeconds = 0;
    for (auto _ : state) {
        const double b = decodeSeconds(base, shown), e = decodeSeconds(extended, shown);
        baseSeconds += b;
        extraSeconds += e - b;
        state.SetIterationTime(std::max(e - b, 1e-9));
    }
    const double n = double(state.iterations());
    state.counters["base_ms"] = baseSeconds / n * 1e3;
    state.counters["ns_each"] = extraSeconds / n / double(kind.count) / kind.units * 1e9;
}

// Whole pictures: ordinary ones by libjpeg's script and by jpegtran's scripts of many scans, and the
// generator's pictures of few scans that cost many times the ordinary picture of their pixels.
struct Picture {
    std::string name;
    std::function<QByteArray()> make;
};

QByteArray repeatsFile(const char* fileName)
{
    for (const repeats::PictureFile& file : repeats::jpegScanFiles())
        if (qstrcmp(file.fileName, fileName) == 0)
            return file.bytes;
    return {};
}

QByteArray page(QImage::Format format, int width, int height, const QByteArray& script)
{
    QImage white(width, height, format);
    white.fill(Qt::white);
    return test::withScanScript(test::imageBytes(white, "JPEG"), script);
}

const Picture kPictures[] = {
    {"grey 8192 x 8191, libjpeg's six scans", [] {
         const QList<JpegScan> script{{{0}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2}, {{0}, 6, 63, 0, 2},
                                      {{0}, 1, 63, 2, 1}, {{0}, 0, 0, 1, 0}, {{0}, 1, 63, 1, 0}};
         return jpegOfScans(8192, 8191, kGrey, script);
     }},
    {"grey 8192 x 8191, 23 full refinements", [] { return repeatsFile("refinamentos23.jpg"); }},
    {"4:4:4 6688 x 6688, libjpeg's ten scans", [] { return jpegOfScans(6688, 6688, kFine, repeats::picturedetail::libjpegScript()); }},
    {"4:4:4 6688 x 6688, 250 empty AC first scans a component", [] { return repeatsFile("varredurasac.jpg"); }},
    {"4:4:4 6688 x 6688, 62 single refinements a component", [] { return repeatsFile("coeficientes.jpg"); }},
    {"white page 8000 x 6000, 20 scans a component (jpegtran)",
     [] { return page(QImage::Format_RGB888, 8000, 6000, test::scanScript(3, 6, 2, 1)); }},
    {"grey A4 page, 32 scans (jpegtran)", [] { return page(QImage::Format_Grayscale8, 2480, 3508, test::scanScript(1, 10, 2, 1)); }},
    {"grey 8192 x 8191, baseline (one scan)", [] { return page(QImage::Format_Grayscale8, 8192, 8191, {}); }},
    {"grey 8192 x 8191, 150 empty AC first scans, a restart every block", [] { return repeatsFile("reinicios.jpg"); }},
    {"grey 8192 x 8191, 40 AC first scans giving every block a coefficient", [] { return repeatsFile("coeficientescheios.jpg"); }},
};

void WholePicture(benchmark::State& state)
{
    const Picture& picture = kPictures[state.range(0)];
    const QSize shown = shownFor(state);
    state.SetLabel(picture.name + sizeLabel(state));
    const QByteArray bytes = picture.make();
    JpegHeader header;
    if (!readJpegHeader(ConstByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), header)) {
        state.SkipWithError("no JPEG");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const double s = decodeSeconds(bytes, shown);
        seconds += s;
        state.SetIterationTime(s);
    }
    const double visits = double(jpegWork(header).total());
    state.counters["kB"] = double(bytes.size()) / 1000;
    state.counters["visits_a_block"] = double(header.blockVisits) / double(header.blocks);
    state.counters["x_ordinary"] = double(header.blockVisits) / double(header.ordinaryVisits);
    state.counters["within"] = jpegWithinBounds(header, bytes.size() - header.scanStart);
    state.counters["ns_per_visit"] = seconds / double(state.iterations()) / visits * 1e9;
    state.counters["ns_a_block"] = seconds / double(state.iterations()) / double(header.blocks) * 1e9;
}

// The complete grey picture of 8192 x 8191 less its DC scan and its AC scan, each measured as
// `ScanCost` measures them: the coefficients' memory taken and cleared, and the pixels made from them.
void KeptOutput(benchmark::State& state)
{
    const QSize shown = shownFor(state);
    state.SetLabel("the kept coefficients made into pixels" + sizeLabel(state));
    const auto picture = [](const QList<JpegScan>& more) { return jpegOfScans(8192, 8191, kGrey, kCompleteGrey + more); };
    const QByteArray complete = picture({}), moreDc = picture(QList<JpegScan>(16, kCompleteGrey[0])),
                     moreAc = picture(QList<JpegScan>(16, kCompleteGrey[1]));
    double seconds = 0;
    for (auto _ : state) {
        const double c = decodeSeconds(complete, shown);
        const double scans = (decodeSeconds(moreDc, shown) - c + decodeSeconds(moreAc, shown) - c) / 16;
        seconds += c - scans;
        state.SetIterationTime(std::max(c - scans, 1e-9));
    }
    state.counters["ns_each"] = seconds / double(state.iterations()) / (1024.0 * 1024) * 1e9;
}

} // namespace

BENCHMARK(WholePicture)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kPictures)) - 1, 1), {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

BENCHMARK(KeptOutput)->ArgsProduct({{0}, {1, 0}})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

BENCHMARK(ScanCost)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(kinds().size()) - 1, 1), {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ImageHelpers::allowQtReadsUpToPixelCap();
    return faunora::bench::runRegisteredBenchmarks(argc, argv);
}
