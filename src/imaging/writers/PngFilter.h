#pragma once
// PNG filter method 0: every image row, top row first, preceded by its filter-type byte. One fixed
// filter for all rows, or (choice 6) per row the filter whose trial sum is smallest.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faunora::PngFilter {

// Filter choice (the writer's property 8192): 0 default (None for colour types 0 and 3, Paeth for 2
// and 6), 1 None, 2 Sub, 3 Up, 4 Average, 5 Paeth, 6 adaptive; anything else acts as 0.
std::vector<uint8_t> FilterRows(const uint8_t* pixels, size_t rowBytes, int rows, int bytesPerPixel,
                                int colourType, int filterChoice);

uint8_t PaethPredictor(int left, int up, int upperLeft);

} // namespace faunora::PngFilter
