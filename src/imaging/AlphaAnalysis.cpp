// Alpha analysis, grey weights, flattening over a colour and regions of visible pixels.
#include "imaging/ImageHelpers.h"
#include "imaging/ImageSurface.h"
#include "imaging/readers/DecodedImage.h"
#include "imaging/readers/ReaderAlpha.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace faunora::ImageHelpers {

// premultiply copies four bytes straight into a 32-bit number and expects alpha in the top byte,
// which holds just on this byte order.
static_assert(std::endian::native == std::endian::little);

namespace {

// Overwrites the fourth byte of each pixel and leaves the colours alone. The pixel count comes
// from the row length, so rowBytes has to be a multiple of 4, as AnalyzeAlpha checks.
void makeOpaque(const ByteView& pixels)
{
    const int perRow = pixels.rowBytes / 4;
    for (int r = 0; r < pixels.rows; ++r) {
        uint8_t* row = pixels.row(r);
        for (int x = 0; x < perRow; ++x)
            row[size_t(x) * 4 + 3] = 255;
    }
}

// Premultiplies straight pixels in place; answers the alpha kind found.
int premultiply(const ByteView& pixels)
{
    const int perRow = pixels.rowBytes / 4;
    bool partial = false;
    for (int r = 0; r < pixels.rows; ++r) {
        uint8_t* row = pixels.row(r);
        for (int x = 0; x < perRow; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            // One alpha strictly between 0 and 255 makes the whole image partial. Alphas of 0,
            // 255, 255 answer AlphaSimple; adding a single 128 answers AlphaPartial.
            partial |= p[3] != 0 && p[3] != 255;
            uint32_t argb; // blue, green, red, alpha in memory: 0xAARRGGBB on this byte order
            std::memcpy(&argb, p, 4);
            argb = premultiplyArgb(argb);
            std::memcpy(p, &argb, 4);
        }
    }
    return partial ? AlphaPartial : AlphaSimple;
}

} // namespace

// imageKind is both input and output: -1 on entry skips the search for alpha, and on return it
// holds the kind found. An unusable view sets alphaKind to 0 and leaves imageKind as it was
// passed. Pixels are changed just when applyCorrections is set.
void AnalyzeAlpha(ByteView pixels, bool applyCorrections, int& alphaKind, int& imageKind)
{
    if (!pixels.isValid() || pixels.rowBytes % 4 != 0) {
        alphaKind = 0;
        return;
    }
    // The same judgement as the format readers make (bottom row first: the views are bottom-up).
    AlphaVerdict verdict; // imageKind -1: known to have no alpha
    verdict.imageKind = KindPlain;
    if (imageKind != -1)
        verdict = classifyAlphaRows(pixels.data, pixels.rowBytes, pixels.rows, pixels.rowBytes / 4);
    imageKind = verdict.imageKind;
    alphaKind = verdict.alphaKind;
    // The corrections rewrite the pixels but not imageKind, which still tells what was found. For
    // straight pixels the answer of premultiply replaces the alphaKind of the verdict.
    if (applyCorrections && imageKind == KindPlain)
        makeOpaque(pixels);
    else if (applyCorrections && imageKind == KindStraight)
        alphaKind = premultiply(pixels);
}

void GrayScaleWeights(int formula, float& red, float& green, float& blue)
{
    struct W { float r, g, b; };
    // Each row adds up to 1, so white keeps its full brightness in grey.
    static const W table[] = {
        {0.299f, 0.587f, 0.114f}, {0.213f, 0.715f, 0.072f}, {0.333f, 0.334f, 0.333f},
        {0.8f, 0.1f, 0.1f},       {0.1f, 0.8f, 0.1f},       {0.1f, 0.1f, 0.8f},
        {0.45f, 0.45f, 0.1f},     {0.1f, 0.45f, 0.45f},
    };
    if (formula == -1) {
        red = green = blue = 1.0f;
        return;
    }
    // Formulas outside 0 to 7, other than -1, fall back to the first row; 9 gives the same weights
    // as 0.
    const W& w = (formula >= 0 && formula <= 7) ? table[formula] : table[0];
    red = w.r;
    green = w.g;
    blue = w.b;
}

// Expects premultiplied source pixels and writes the rows in the order of the view. rowBytes is
// optional and set just on success. The early failures leave out untouched, while a failed
// allocation empties it.
bool FlattenToColor(ImageSurface& surface, ColorRef fillColor, std::vector<uint8_t>& out, bool as24bit, int* rowBytes)
{
    const ByteView view = MapSurfaceBits(surface);
    if (!view.isValid())
        return false;
    const int width = surface.Width();
    const int stride = as24bit ? AlignedScanWidth(24, width) : surface.scanWidth();
    // Multiplied in 64 bits, so a huge image cannot overflow before it is compared with the limit.
    if (stride <= 0 || int64_t(stride) * view.rows > kMaxImageBytes)
        return false;
    // Ordered blue, green, red to match the bytes of a pixel, so one index serves source, fill and
    // target.
    const unsigned fill[3] = {unsigned(colorBlue(fillColor)), unsigned(colorGreen(fillColor)),
                              unsigned(colorRed(fillColor))};
    const int step = as24bit ? 3 : 4;
    try {
        // The zero fill also settles the padding bytes at the end of 24-bit rows, which the loop
        // below does not write.
        out.assign(size_t(stride) * size_t(view.rows), 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    for (int r = 0; r < view.rows; ++r) {
        const uint8_t* src = view.row(r);
        uint8_t* dst = out.data() + size_t(r) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            const uint8_t* s = src + size_t(x) * 4;
            uint8_t* d = dst + size_t(x) * step;
            const unsigned a = s[3];
            for (int c = 0; c < 3; ++c) {
                if (a == 255)
                    d[c] = s[c];
                else if (a == 0)
                    d[c] = uint8_t(fill[c]);
                else
                    d[c] = uint8_t(std::min(255u, s[c] + (255 - a) * fill[c] / 255));
            }
            if (!as24bit)
                d[3] = 255;
        }
    }
    if (rowBytes)
        *rowBytes = stride;
    return true;
}

namespace {

// Collects the rectangles of styles 1 and 2, rows from the top.
void collectRowRects(const ByteView& view, int width, int style, std::vector<QRect>& rects)
{
    // The view is bottom-up, so y = 0 reads the last stored row and the rectangles come out in
    // top-down coordinates.
    for (int y = 0; y < view.rows; ++y) {
        const uint8_t* row = view.row(view.rows - 1 - y);
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            const bool visible = row[size_t(x) * 4 + 3] != 0;
            // Style 2 keeps the gaps in a row, style 1 covers them. With columns 1, 2 and 5
            // visible, style 2 gives 1 to 2 and 5 to 5, while style 1 gives 1 to 5.
            if (style == 2) {
                if (visible && first < 0)
                    first = x;
                if (!visible && first >= 0) {
                    rects.emplace_back(QPoint(first, y), QPoint(x - 1, y));
                    first = -1;
                }
            } else if (visible) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        // A run that touches the right edge never meets an invisible pixel to close it, so it is
        // closed here.
        if (style == 2 && first >= 0)
            rects.emplace_back(QPoint(first, y), QPoint(width - 1, y));
        if (style != 2 && first >= 0)
            rects.emplace_back(QPoint(first, y), QPoint(last, y));
    }
}

QRegion boundingBoxRegion(const ByteView& view, int width)
{
    // The starting values lose against any real pixel: left begins past the last column and right
    // before the first. A right still at -1 afterwards means nothing was visible.
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < view.rows; ++y) {
        const uint8_t* row = view.row(view.rows - 1 - y);
        for (int x = 0; x < width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (right < 0)
        return QRegion();
    return QRegion(QRect(QPoint(left, top), QPoint(right, bottom)));
}

} // namespace

// Style 0 gives one box around the visible pixels, style 1 one span per row, style 2 one rectangle
// per visible run. A missing handle, an unmappable surface, an unknown style or lack of memory
// gives an empty region.
QRegion CreateAlphaRegion(ImageSurface& surface, int style)
{
    if (surface.Handle() == 0)
        return QRegion();
    // Without alpha the full rectangle is the answer, decided before the style is looked at.
    if (surface.Alpha() == 0)
        return QRegion(0, 0, surface.Width(), surface.Height());
    const ByteView view = MapSurfaceBits(surface);
    if (!view.isValid() || style < 0 || style > 2)
        return QRegion();
    try {
        if (style == 0)
            return boundingBoxRegion(view, surface.Width());
        std::vector<QRect> rects;
        rects.reserve(size_t(3) * size_t(surface.Width()) + 1);
        collectRowRects(view, surface.Width(), style, rects);
        if (rects.empty())
            return QRegion();
        QRegion region = RegionFromRects(rects, 0, int(rects.size()) - 1, 0, surface.Width());
        // An empty region from a nonempty list counts as failure, and long lists are then tried
        // again in pieces.
        if (region.isEmpty() && rects.size() > 2000)
            region = RegionFromRectsChunked(rects, int(rects.size()) - 1, 0, surface.Width());
        return region;
    } catch (const std::bad_alloc&) {
        return QRegion();
    }
}

// Both first and last are inclusive. QRegion::setRects needs sorted rectangles that do not
// overlap, which is why collectRowRects goes top to bottom and left to right.
QRegion RegionFromRects(const std::vector<QRect>& rects, int first, int last, int /*boundLeft*/, int /*boundWidth*/)
{
    if (first < 0 || last < first || last >= int(rects.size()))
        return QRegion();
    QRegion region;
    region.setRects(rects.data() + first, last - first + 1);
    return region;
}

QRegion RegionFromRectsChunked(const std::vector<QRect>& rects, int last, int boundLeft, int boundWidth)
{
    if (last < 0 || last >= int(rects.size()))
        return QRegion();
    QRegion result;
    for (int start = 0; start <= last; start += 2000) {
        // The end is inclusive, so neighbouring slices share one rectangle, which the union
        // absorbs. With last = 4500 the slices are 0 to 2000, 2000 to 4000 and 4000 to 4500.
        const QRegion slice = RegionFromRects(rects, start, std::min(start + 2000, last), boundLeft, boundWidth);
        // One failed slice drops the whole result, so the caller does not get a region with a
        // hole.
        if (slice.isEmpty())
            return QRegion();
        result = result.isEmpty() ? slice : result.united(slice);
    }
    return result;
}

} // namespace faunora::ImageHelpers
