#include "grid/CellArena.h"

#include <algorithm>
#include <utility>

namespace qorvel {
namespace {

// Small grids stay small; a long list soon gets blocks of a megabyte.
constexpr std::size_t firstBlockSize = 1024;
constexpr std::size_t largestBlockSize = std::size_t{1} << 20;

} // namespace

CellArena::CellArena(CellArena&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
      room_(std::exchange(other.room_, 0)), used_(std::exchange(other.used_, 0)) {
    other.blocks_.clear();
}

CellArena& CellArena::operator=(CellArena&& other) noexcept {
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        next_ = std::exchange(other.next_, nullptr);
        room_ = std::exchange(other.room_, 0);
        used_ = std::exchange(other.used_, 0);
    }
    return *this;
}

char* CellArena::allocate(std::size_t size) {
    if (size > room_) {
        const std::size_t grown =
            std::min(largestBlockSize, firstBlockSize << std::min<std::size_t>(blocks_.size(), 10));
        const std::size_t blockSize = std::max(size, grown);
        blocks_.push_back({std::unique_ptr<char[]>(new char[blockSize]), blockSize});
        next_ = blocks_.back().bytes.get();
        room_ = blockSize;
    }
    char* bytes = next_;
    next_ += size;
    room_ -= size;
    used_ += size;
    return bytes;
}

void CellArena::clear() {
    std::vector<Block>().swap(blocks_);
    next_ = nullptr;
    room_ = 0;
    used_ = 0;
}

} // namespace qorvel
