#pragma once
// Adaptive palette of the GIF writer: a six-level colour octree whose deepest nodes are merged
// whenever there are more leaves than palette entries; every leaf gives one colour, the average of
// the pixels counted in it.
#include <cstdint>
#include <vector>

namespace faunora {

class OctreePalette {
public:
    // grid: one colour value (red + 256 green + 65536 blue) per pixel, -1 for a transparent pixel,
    // rows top row first. Visits the rows bottom row first. On success `palette` holds at most
    // `maxColours` colours in the order of the leaves' node numbers.
    bool Build(const std::vector<int32_t>& grid, int width, int height, int maxColours, int levels,
               std::vector<int32_t>& palette);

private:
    struct Node {
        bool leaf = false;
        bool listed = false;
        int64_t red = 0, green = 0, blue = 0;
        int64_t count = 0;
        int32_t children[8] = {};
        int32_t next = 0;
    };

    void addColor(int32_t node, int level, int lo[3], int hi[3], int r, int g, int b);
    bool reduce();
    int32_t newNode(int level);
    void freeNode(int32_t n);

    std::vector<Node> m_pool; // numbered from 1
    int32_t m_nodeCount = 0;
    int32_t m_freeList = 0;
    std::vector<int32_t> m_levelLists; // heads of the reducible lists, levels 1..levels
    int m_levels = 6;
    int m_leafCount = 0;
};

} // namespace faunora
