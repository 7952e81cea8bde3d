/*
 * Builds a colour palette by dropping pixels one at a time into a tree that halves the red, green
 * and blue ranges at each level, and merging leaves as soon as there are too many. Nodes refer to
 * each other by index into m_pool, where 0 means none, and freed nodes are chained for reuse.
 * Build resets this state at its start, so an object can be used again.
 */
#include "imaging/writers/OctreePalette.h"

#include <cmath>

namespace faunora {

namespace {
constexpr int kInitialPool = 50;
}

bool OctreePalette::Build(const std::vector<int32_t>& grid, int width, int height, int maxColours, int levels,
                          std::vector<int32_t>& palette)
{
    m_levels = levels < 1 ? 1 : levels;
    m_pool.assign(kInitialPool + 1, Node{});
    m_nodeCount = 1; // node 1 is the root
    m_freeList = 0;
    m_levelLists.assign(size_t(m_levels) + 1, 0);
    m_leafCount = 0;

    for (int y = height - 1; y >= 0; --y) {
        const int32_t* row = grid.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int32_t v = row[x];
            if (v == -1)
                continue;
            int lo[3] = {0, 0, 0}, hi[3] = {255, 255, 255};
            addColor(1, 1, lo, hi, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
            // One merge may not lower the count, since a node with a single child just becomes a
            // leaf itself, so merging repeats.
            while (m_leafCount > maxColours)
                if (!reduce())
                    return false;
        }
    }

    palette.clear();
    for (size_t n = 1; n < m_pool.size(); ++n) {
        const Node& node = m_pool[n];
        if (!node.leaf || node.count == 0)
            continue;
        palette.push_back(int32_t(node.red / node.count) | int32_t(node.green / node.count) << 8 |
                          int32_t(node.blue / node.count) << 16);
    }
    m_pool.clear();
    return true;
}

void OctreePalette::addColor(int32_t node, int level, int lo[3], int hi[3], int r, int g, int b)
{
    const int value[3] = {r, g, b};
    int slot = 0;
    for (int c = 0; c < 3; ++c) {
        // The middle of the range, an exact half going to the even neighbour (0..255 gives 128).
        const int mid = int(std::nearbyint(lo[c] / 2.0 + hi[c] / 2.0));
        // A red of 200 exceeds 128, sets bit 0 and narrows the range to 128..255; the next middle
        // is 192. A value equal to the middle goes to the lower half.
        if (value[c] > mid) {
            slot |= 1 << c;
            lo[c] = mid;
        } else {
            hi[c] = mid;
        }
    }
    int32_t child = m_pool[size_t(node)].children[slot];
    if (child == 0) {
        // newNode may move the pool, so the parent is looked up again by index.
        child = newNode(level);
        m_pool[size_t(node)].children[slot] = child;
    }
    Node& n = m_pool[size_t(child)];
    if (n.leaf) {
        if (n.count == 0)
            ++m_leafCount;
        n.red += r;
        n.green += g;
        n.blue += b;
        ++n.count;
        return;
    }
    if (!n.listed) {
        n.next = m_levelLists[size_t(level)];
        m_levelLists[size_t(level)] = child;
        n.listed = true;
    }
    addColor(child, level + 1, lo, hi, r, g, b);
}

bool OctreePalette::reduce()
{
    // In the deepest non-empty list a node has only leaves as children, because an inner child
    // would be listed one level deeper. The root is never listed, so up to eight level-1 leaves
    // can remain and a smaller maxColours can fail.
    int level = m_levels;
    while (level >= 1 && m_levelLists[size_t(level)] == 0)
        --level;
    if (level < 1)
        return false;
    const int32_t id = m_levelLists[size_t(level)];
    m_levelLists[size_t(level)] = m_pool[size_t(id)].next;
    m_pool[size_t(id)].next = 0;

    int64_t r = 0, g = 0, b = 0, count = 0;
    for (int32_t& child : m_pool[size_t(id)].children) {
        if (child == 0)
            continue;
        const Node& c = m_pool[size_t(child)];
        r += c.red;
        g += c.green;
        b += c.blue;
        count += c.count;
        freeNode(child);
        --m_leafCount;
        child = 0;
    }
    Node& n = m_pool[size_t(id)];
    n.leaf = true;
    n.red = r;
    n.green = g;
    n.blue = b;
    n.count = count;
    ++m_leafCount;
    return true;
}

int32_t OctreePalette::newNode(int level)
{
    ++m_nodeCount;
    int32_t id;
    if (m_freeList != 0) {
        id = m_freeList;
        m_freeList = m_pool[size_t(id)].next;
    } else {
        id = m_nodeCount;
        // With the free list empty, nodes fill the numbers up to m_nodeCount - 1, so the count
        // itself is the next number. At 51 the pool grows to 57 entries.
        if (size_t(id) >= m_pool.size())
            m_pool.resize(size_t(std::lround(double(m_nodeCount) * 1.1)) + 1);
    }
    Node& n = m_pool[size_t(id)];
    n = Node{};
    n.leaf = level == m_levels;
    return id;
}

void OctreePalette::freeNode(int32_t id)
{
    Node& n = m_pool[size_t(id)];
    n.leaf = false;
    n.listed = false;
    n.next = m_freeList;
    m_freeList = id;
    --m_nodeCount;
}

} // namespace faunora
