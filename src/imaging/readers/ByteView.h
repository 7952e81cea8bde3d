#pragma once
// Read-only view of bytes owned elsewhere. Every reader of untrusted image data reads through it:
// a read outside the view yields 0 and never touches memory outside it, and ranges are checked in
// 64-bit arithmetic so that lengths and offsets taken from a file cannot wrap around.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faunora {

class ConstByteView {
public:
    ConstByteView() = default;
    ConstByteView(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    explicit ConstByteView(const std::vector<uint8_t>& bytes) : ConstByteView(bytes.data(), bytes.size()) {}

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // True when [offset, offset + length) lies inside the view. Negative values never fit.
    bool contains(int64_t offset, int64_t length) const
    {
        return offset >= 0 && length >= 0 && uint64_t(offset) <= size_ &&
               uint64_t(length) <= size_ - uint64_t(offset);
    }

    // The sub-range, or an empty view when it does not lie inside this one.
    ConstByteView slice(int64_t offset, int64_t length) const
    {
        return contains(offset, length) ? ConstByteView(data_ + offset, size_t(length)) : ConstByteView();
    }
    // From offset to the end (empty when offset is outside).
    ConstByteView from(int64_t offset) const
    {
        return contains(offset, 0) ? ConstByteView(data_ + offset, size_ - size_t(offset)) : ConstByteView();
    }
    // Pointer to a range that the caller has checked with contains(); null otherwise.
    const uint8_t* ptr(int64_t offset, int64_t length) const
    {
        return contains(offset, length) ? data_ + offset : nullptr;
    }

    uint8_t u8(int64_t offset) const { return contains(offset, 1) ? data_[offset] : 0; }
    uint16_t u16le(int64_t offset) const
    {
        return contains(offset, 2) ? uint16_t(data_[offset] | (data_[offset + 1] << 8)) : 0;
    }
    uint16_t u16be(int64_t offset) const
    {
        return contains(offset, 2) ? uint16_t((data_[offset] << 8) | data_[offset + 1]) : 0;
    }
    uint32_t u32le(int64_t offset) const
    {
        if (!contains(offset, 4))
            return 0;
        const uint8_t* p = data_ + offset;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint32_t u32be(int64_t offset) const
    {
        if (!contains(offset, 4))
            return 0;
        const uint8_t* p = data_ + offset;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    int32_t i32le(int64_t offset) const { return int32_t(u32le(offset)); }
    int32_t i32be(int64_t offset) const { return int32_t(u32be(offset)); }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace faunora
