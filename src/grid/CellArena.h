#pragma once

#include <cstddef>
#include <vector>

namespace qorvel {

// Bytes handed out from a few large blocks, freed all at once: a list of a million rows costs a
// few hundred blocks instead of millions of allocations. The blocks are mapped from the system
// and unmapped when the arena is cleared or ends, so a cleared or compacted list gives its
// memory back at once instead of leaving it in the heap.
class CellArena {
public:
    CellArena() = default;
    ~CellArena();
    CellArena(CellArena&& other) noexcept;
    CellArena& operator=(CellArena&& other) noexcept;
    CellArena(const CellArena&) = delete;
    CellArena& operator=(const CellArena&) = delete;

    // Room for size bytes; valid until clear() or the arena's end.
    char* allocate(std::size_t size);
    void clear();
    // The bytes handed out since the last clear().
    std::size_t usedBytes() const { return used_; }

private:
    struct Block {
        char* bytes;
        std::size_t size;
    };

    std::vector<Block> blocks_;
    char* next_ = nullptr;
    std::size_t room_ = 0;
    std::size_t used_ = 0;
};

} // namespace qorvel
