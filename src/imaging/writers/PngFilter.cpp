/*
 * Turns raw sample rows into the byte stream that is compressed as PNG image data. FilterRows
 * views each row and its upper neighbour through a Row, settles on a filter type, writes that type
 * as the row's first byte and lets applyFilter put the prediction differences after it.
 * Predictions read the unfiltered input, so a row's result does not depend on the filters chosen
 * for other rows.
 */
#include "imaging/writers/PngFilter.h"

#include <cstdlib>
#include <cstring>

namespace faunora::PngFilter {

namespace {

enum Type : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// One row with its neighbours; `up` is null for the top row (all its up samples are 0).
struct Row {
    const uint8_t* cur;
    const uint8_t* up;
    size_t bytes;
    size_t bpp;

    int left(size_t k) const { return k >= bpp ? cur[k - bpp] : 0; }
    int above(size_t k) const { return up ? up[k] : 0; }
    int upperLeft(size_t k) const { return up && k >= bpp ? up[k - bpp] : 0; }

    int predictor(Type t, size_t k) const
    {
        switch (t) {
        case None: return 0;
        case Sub: return left(k);
        case Up: return above(k);
        case Average: return (left(k) + above(k)) / 2;
        case Paeth: return PaethPredictor(left(k), above(k), upperLeft(k));
        }
        return 0;
    }
};

void applyPaeth(const Row& r, uint8_t* out)
{
    if (!r.up) { // top row: Paeth reduces to Sub
        for (size_t k = 0; k < r.bytes; ++k)
            out[k] = uint8_t(r.cur[k] - (k >= r.bpp ? r.cur[k - r.bpp] : 0));
        return;
    }
    // The first pixel has no left neighbours; with those taken as 0 the Paeth choice falls on the
    // sample above.
    for (size_t k = 0; k < r.bpp && k < r.bytes; ++k)
        out[k] = uint8_t(r.cur[k] - r.up[k]);
    for (size_t k = r.bpp; k < r.bytes; ++k)
        out[k] = uint8_t(r.cur[k] - PaethPredictor(r.cur[k - r.bpp], r.up[k], r.up[k - r.bpp]));
}

void applyFilter(Type t, const Row& r, uint8_t* out)
{
    switch (t) {
    case None:
        std::memcpy(out, r.cur, r.bytes);
        return;
    case Paeth:
        applyPaeth(r, out);
        return;
    default:
        // The cast keeps the difference modulo 256, which a decoder undoes by adding: 5 with a
        // prediction of 10 is stored as 251.
        for (size_t k = 0; k < r.bytes; ++k)
            out[k] = uint8_t(r.cur[k] - r.predictor(t, k));
    }
}

// Trial sum of one filter, abandoned (false) as soon as it exceeds `best`.
bool trial(Type t, const Row& r, int64_t best, int64_t& sum)
{
    sum = 0;
    for (size_t k = 0; k < r.bytes; ++k) {
        int x = r.cur[k];
        sum += (t == None || (t == Sub && k < r.bpp)) ? x : std::abs(x - r.predictor(t, k));
        if (sum > best && !(t == Sub && k < r.bpp))
            return false;
    }
    return true;
}

Type adaptiveChoice(const Row& r)
{
    Type chosen = None;
    int64_t best = 254 * int64_t(r.bytes);
    for (Type t : {None, Sub, Up, Average, Paeth}) {
        if (!r.up && (t == Up || t == Average || t == Paeth))
            continue;
        int64_t sum;
        if (trial(t, r, best, sum)) {
            // A later filter wins a tie, because trial rejects only sums above best. Raising 0 to
            // 1 lets a later filter with a sum of 1 win too.
            best = sum == 0 ? 1 : sum;
            chosen = t;
        }
    }
    return chosen;
}

} // namespace

uint8_t PaethPredictor(int left, int up, int upperLeft)
{
    // Picks the neighbour nearest to the estimate; ties go to left, then up, and decoders rely on
    // this order. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and the
    // result is 15.
    int p = left + up - upperLeft;
    int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc)
        return uint8_t(left);
    if (pb <= pc)
        return uint8_t(up);
    return uint8_t(upperLeft);
}

std::vector<uint8_t> FilterRows(const uint8_t* pixels, size_t rowBytes, int rows, int bytesPerPixel,
                                int colourType, int filterChoice)
{
    if (filterChoice < 0 || filterChoice > 6)
        filterChoice = 0;
    if (filterChoice == 0)
        filterChoice = (colourType == 0 || colourType == 3) ? 1 : 5;

    std::vector<uint8_t> out(size_t(rows) * (rowBytes + 1));
    for (int i = 0; i < rows; ++i) {
        Row r{pixels + size_t(i) * rowBytes, i > 0 ? pixels + size_t(i - 1) * rowBytes : nullptr, rowBytes,
              size_t(bytesPerPixel)};
        // Choices 1 to 5 lie one above the type byte, so 5 becomes Paeth (4).
        Type t = filterChoice == 6 ? adaptiveChoice(r) : Type(filterChoice - 1);
        uint8_t* dst = out.data() + size_t(i) * (rowBytes + 1);
        dst[0] = t;
        applyFilter(t, r, dst + 1);
    }
    return out;
}

} // namespace faunora::PngFilter
