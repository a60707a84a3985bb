/*
 * Hands out bytes by advancing a pointer through anonymous memory mappings that double in size
 * from 4096 bytes up to a megabyte. allocate maps a new block only when the current one lacks
 * room, and the unused rest of the old block is then never handed out. clear unmaps every block at
 * once. A move hands the block list over and leaves the source empty, so each block is unmapped by
 * one arena only.
 */
#include "grid/CellArena.h"

#include <algorithm>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace qorvel {
namespace {

// Small grids stay small; a long list soon gets blocks of a megabyte.
constexpr std::size_t firstBlockSize = 4096;
constexpr std::size_t largestBlockSize = std::size_t{1} << 20;

} // namespace

CellArena::~CellArena() {
    clear();
}

CellArena::CellArena(CellArena&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
      room_(std::exchange(other.room_, 0)), used_(std::exchange(other.used_, 0)) {
    // A moved-from vector is only valid but unspecified, so it is emptied; otherwise the source's
    // destructor could unmap the blocks again.
    other.blocks_.clear();
}

CellArena& CellArena::operator=(CellArena&& other) noexcept {
    if (this != &other) {
        clear();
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
        // The size doubles once for each block already held, at most ten times, and is capped at a
        // megabyte. With 3 blocks held it is 4096 << 3 = 32768 bytes. A bigger request gets a
        // block of its own size, rounded up to whole pages.
        const std::size_t grown =
            std::min(largestBlockSize, firstBlockSize << std::min<std::size_t>(blocks_.size(), 10));
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t blockSize = (std::max(size, grown) + page - 1) / page * page;
        void* mapped =
            mmap(nullptr, blockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        blocks_.push_back({static_cast<char*>(mapped), blockSize});
        next_ = blocks_.back().bytes;
        room_ = blockSize;
    }
    char* bytes = next_;
    next_ += size;
    room_ -= size;
    used_ += size;
    return bytes;
}

void CellArena::clear() {
    for (const Block& block : blocks_) {
        munmap(block.bytes, block.size);
    }
    // Swapping with an empty vector also frees the list's capacity, which clear() alone would
    // keep.
    std::vector<Block>().swap(blocks_);
    next_ = nullptr;
    room_ = 0;
    used_ = 0;
}

} // namespace qorvel
