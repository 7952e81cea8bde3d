#pragma once
// Icon and cursor reader (ICO/CUR with BMP or PNG entries): reads the directory, picks the entry
// closest to a wanted size and bit depth, and decodes it with the icon's transparency as alpha.
// The caller's bytes are never written to.
#include <vector>

#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"
#include "imaging/readers/PngReader.h"

namespace faunora {

struct IconEntryInfo {
    int width = 0;    // 0 in the directory counts as 256
    int height = 0;
    int bitDepth = 0; // after the reader's adjustments
    bool isPng = false;
};

struct IconRequest {
    int desiredWidth = 32;  // below 1: 32
    int desiredHeight = 32;
    int bitDepth = 32;
    bool directoryOnly = false; // read and check the directory, decode nothing
    PngReadOptions png;         // for PNG entries
};

struct IconReadResult {
    // NotRecognised: the header, the directory or an entry failed its checks. NoImage: the chosen
    // entry could not be decoded (or no entry was chosen). Image: out holds the entry, or the
    // platform decoder took a PNG entry (platformDecoded). With directoryOnly a valid directory
    // answers NoImage and lists the entries.
    ReadResult result = ReadResult::NotRecognised;
    bool platformDecoded = false;
    bool cursor = false;
    int chosen = 0; // 1-based entry number, 0 for none
    std::vector<IconEntryInfo> entries;
};

IconReadResult readIcon(ConstByteView data, const IconRequest& request, DecodedImage& out);

// Colour count reported for a bit depth in icon size tables.
int32_t iconColourCount(int bitDepth);

} // namespace faunora
