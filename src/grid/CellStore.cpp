/*
 * Stores grid cells as one immutable, variable-length record per row, in a CellArena, with rows_
 * holding a pointer per row or null for an empty row. Every write reads a row's cells into
 * scratch_ as views, changes them there and encodes a new record with writeRecord. replaceRecord
 * then swaps the pointer and keeps liveBytes_ equal to the bytes of all pointed-at records. Each
 * change ends with trimTail and, for most changes, reclaim, which copies the live records into a
 * fresh arena once enough dead bytes have piled up. Row moves only permute pointers.
 */
#include "grid/CellStore.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace qorvel {
namespace {

// A record: the number of cells, then for each cell its length times two, plus one when the cell
// is the tail of the cell before it (a file name at the end of its full path), as LEB128
// numbers; then the bytes of each cell that is no such tail, each followed by a NUL, so that a
// tail ends at a NUL too. A file-list row of short cells has a four-byte head.

std::size_t numberSize(std::size_t value) {
    // One byte per started group of 7 bits: 300 needs 2 bytes, 127 needs 1.
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// Low 7 bits first, the high bit set on every byte but the last. 300 is written as 0xAC, 0x02.
unsigned char* putNumber(unsigned char* out, std::size_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<unsigned char>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<unsigned char>(value);
    return out;
}

// Reverses putNumber: 0xAC, 0x02 gives 44 + (2 << 7) = 300. It reads until a byte without the high
// bit, so it relies on a well-formed record.
const unsigned char* getNumber(const unsigned char* in, std::size_t& value) {
    value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        value |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return in;
        }
    }
}

// Whether the cell at index is kept as the tail of the cell before it.
bool isTail(const std::vector<std::string_view>& cells, std::size_t index) {
    // An empty cell is never a tail, so it is always stored, as a lone NUL.
    return index > 0 && !cells[index].empty() && cells[index - 1].ends_with(cells[index]);
}

// Reads a record's cells in order.
class RecordCells {
public:
    // The lengths are walked once here, only to find where the cell bytes begin.
    explicit RecordCells(const unsigned char* record) : record_(record) {
        lengths_ = getNumber(record, count_);
        const unsigned char* in = lengths_;
        for (std::size_t i = 0; i < count_; ++i) {
            std::size_t length = 0;
            in = getNumber(in, length);
        }
        bytes_ = reinterpret_cast<const char*>(in);
    }

    std::size_t count() const { return count_; }

    CellText next() {
        std::size_t code = 0;
        lengths_ = getNumber(lengths_, code);
        const std::size_t length = code >> 1;
        const char* data = nullptr;
        if ((code & 1) != 0) {
            // A tail points into the end of the previous cell, which is itself NUL-ended. For
            // "/a/b.txt" then "b.txt", the code is 5 * 2 + 1 = 11 and data is the previous data
            // plus 8 - 5. The previous cell may itself be a tail, which still points into stored
            // bytes.
            data = previous_.data() + previous_.size() - length;
        } else {
            data = bytes_ + stored_;
            // The stored byte count includes the NUL after each stored cell.
            stored_ += length + 1;
        }
        previous_ = CellText(data, length);
        return previous_;
    }

    // The record's size in bytes, once every cell has been read.
    std::size_t size() const {
        // Only tails add no bytes, so the record ends after the last stored cell's NUL. For
        // "/a/b.txt" and "b.txt", that is a 3-byte head plus 9 bytes, 12 in all.
        return static_cast<std::size_t>(bytes_ + stored_ - reinterpret_cast<const char*>(record_));
    }

private:
    const unsigned char* record_;
    const unsigned char* lengths_ = nullptr;
    const char* bytes_ = nullptr;
    std::size_t count_ = 0;
    std::size_t stored_ = 0;
    CellText previous_;
};

// Null stands for an empty row and has size 0, which lets replaceRecord handle rows gaining or
// losing storage alike.
std::size_t recordSize(const unsigned char* record) {
    if (record == nullptr) {
        return 0;
    }
    RecordCells cells(record);
    for (std::size_t i = 0; i < cells.count(); ++i) {
        cells.next();
    }
    return cells.size();
}

// Moves the element at from to to within items, the ones between shifting by one.
template <typename Items> void moveItem(Items& items, std::size_t from, std::size_t to) {
    // For [a,b,c,d], moving 1 to 3 rotates [1,4) by one and gives [a,c,d,b]. Moving 3 to 1 gives
    // [a,d,b,c].
    if (from < to) {
        std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
    } else if (to < from) {
        std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
    }
}

// Left behind below this many bytes, a store is not worth compacting.
constexpr std::size_t reclaimFloor = 64 * 1024;

} // namespace

// copyFrom copies only the records rows point at, so the copy starts with no dead bytes in its
// arena.
CellStore::CellStore(const CellStore& other) {
    copyFrom(other);
}

CellStore& CellStore::operator=(const CellStore& other) {
    if (this != &other) {
        // The copy is built first, so an allocation failure leaves this store as it was.
        CellStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellStore::CellStore(CellStore&& other) noexcept
    : rows_(std::move(other.rows_)), arena_(std::move(other.arena_)),
      liveBytes_(std::exchange(other.liveBytes_, 0)) {
    // The source keeps no rows, so its liveBytes_ of 0 stays true of it.
    other.rows_.clear();
}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
    if (this != &other) {
        rows_ = std::move(other.rows_);
        other.rows_.clear();
        arena_ = std::move(other.arena_);
        liveBytes_ = std::exchange(other.liveBytes_, 0);
    }
    return *this;
}

void CellStore::copyFrom(const CellStore& other) {
    rows_.assign(other.rows_.size(), nullptr);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (other.rows_[row] != nullptr) {
            const std::size_t size = recordSize(other.rows_[row]);
            auto* record = reinterpret_cast<unsigned char*>(arena_.allocate(size));
            std::memcpy(record, other.rows_[row], size);
            rows_[row] = record;
        }
    }
    liveBytes_ = other.liveBytes_;
}

CellText CellStore::cell(int col, int row) const {
    // Trailing empty cells and empty trailing rows are never stored, so anything outside the
    // records reads as empty text.
    if (col < 0 || row < 0 || static_cast<std::size_t>(row) >= rows_.size() ||
        rows_[row] == nullptr) {
        return CellText();
    }
    RecordCells cells(rows_[row]);
    if (static_cast<std::size_t>(col) >= cells.count()) {
        return CellText();
    }
    // Cells can only be decoded in order, since a tail depends on the cell before it, so reaching
    // column col takes col steps.
    for (int i = 0; i < col; ++i) {
        cells.next();
    }
    return cells.next();
}

void CellStore::readRecord(Record record) {
    scratch_.clear();
    if (record == nullptr) {
        return;
    }
    RecordCells cells(record);
    for (std::size_t i = 0; i < cells.count(); ++i) {
        scratch_.push_back(cells.next());
    }
}

CellStore::Record CellStore::writeRecord() {
    while (!scratch_.empty() && scratch_.back().empty()) {
        scratch_.pop_back();
    }
    if (scratch_.empty()) {
        return nullptr;
    }
    std::size_t size = numberSize(scratch_.size());
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        const bool tail = isTail(scratch_, i);
        size += numberSize(scratch_[i].size() * 2 + (tail ? 1 : 0));
        size += tail ? 0 : scratch_[i].size() + 1;
    }
    // The cells may lie in this arena's older records; those stay until reclaim().
    auto* record = reinterpret_cast<unsigned char*>(arena_.allocate(size));
    unsigned char* out = putNumber(record, scratch_.size());
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        out = putNumber(out, scratch_[i].size() * 2 + (isTail(scratch_, i) ? 1 : 0));
    }
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        if (isTail(scratch_, i)) {
            continue;
        }
        if (!scratch_[i].empty()) {
            std::memcpy(out, scratch_[i].data(), scratch_[i].size());
        }
        out += scratch_[i].size();
        *out++ = 0;
    }
    return record;
}

void CellStore::replaceRecord(int row, Record record) {
    // Precondition: row < rows_.size(). Both sizes are decoded from the records each time.
    liveBytes_ -= recordSize(rows_[row]);
    liveBytes_ += recordSize(record);
    rows_[row] = record;
}

void CellStore::setCell(int col, int row, std::string_view value) {
    // Writing a value equal to the current one makes no record. In particular, an empty value
    // beyond the stored rows never grows rows_.
    if (col < 0 || row < 0 || cell(col, row) == value) {
        return;
    }
    const std::string_view cells[] = {value};
    if (col == 0) {
        setRowCells(row, cells);
        return;
    }
    if (static_cast<std::size_t>(row) >= rows_.size()) {
        rows_.resize(static_cast<std::size_t>(row) + 1, nullptr);
    }
    readRecord(rows_[row]);
    // Columns between the last stored cell and col become empty views.
    if (scratch_.size() <= static_cast<std::size_t>(col)) {
        scratch_.resize(static_cast<std::size_t>(col) + 1);
    }
    scratch_[col] = value;
    // scratch_ may still view the old record; it stays mapped until reclaim, which runs only after
    // the new record is written.
    replaceRecord(row, writeRecord());
    trimTail();
    reclaim();
}

void CellStore::setRowCells(int row, std::span<const std::string_view> cells) {
    if (row < 0) {
        return;
    }
    if (static_cast<std::size_t>(row) >= rows_.size()) {
        if (std::all_of(cells.begin(), cells.end(),
                        [](std::string_view cell) { return cell.empty(); })) {
            return;
        }
        rows_.resize(static_cast<std::size_t>(row) + 1, nullptr);
    }
    readRecord(rows_[row]);
    // Cells beyond cells.size() were read from the old record and are written back unchanged.
    if (scratch_.size() < cells.size()) {
        scratch_.resize(cells.size());
    }
    std::copy(cells.begin(), cells.end(), scratch_.begin());
    replaceRecord(row, writeRecord());
    trimTail();
    reclaim();
}

void CellStore::clearRow(int row) {
    clearRows(row, row + 1);
}

void CellStore::clearRows(int first, int last) {
    // Only stored rows need clearing; rows from storedRows() on are already empty.
    first = std::max(first, 0);
    last = std::min(last, storedRows());
    for (int row = first; row < last; ++row) {
        replaceRecord(row, nullptr);
    }
    trimTail();
    reclaim();
}

void CellStore::moveRow(int from, int to) {
    if (from < 0 || to < 0 || from == to) {
        return;
    }
    const int last = std::max(from, to);
    // If both ends are at or past the stored rows, the move only shuffles empty rows.
    if (std::min(from, to) >= storedRows()) {
        return; // every row involved is empty
    }
    if (last >= storedRows()) {
        // The vector is grown so rotate has the whole range. trimTail then drops the nulls that
        // end up last. With 5 stored rows, moveRow(1, 8) leaves row 1's record at 8 and 9 stored
        // rows.
        rows_.resize(static_cast<std::size_t>(last) + 1, nullptr);
    }
    moveItem(rows_, from, to);
    trimTail();
}

void CellStore::eraseRows(int first, int count, int end) {
    const int limit = std::min(end, storedRows());
    if (first < 0 || count <= 0 || first >= limit) {
        return;
    }
    // With first 2, count 3 and limit 10, rows 5..9 rotate up to 2..6, and the erased ones land in
    // 7..9 to be cleared. When first + count reaches limit, nothing follows them, and first itself
    // is the start to clear.
    if (first + count < limit) {
        std::rotate(rows_.begin() + first, rows_.begin() + first + count, rows_.begin() + limit);
    }
    clearRows(std::max(first, limit - count), limit);
}

void CellStore::moveColumn(int from, int to) {
    if (from < 0 || to < 0 || from == to) {
        return;
    }
    const std::size_t first = std::min(from, to);
    const std::size_t last = std::max(from, to);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        readRecord(rows_[row]);
        if (scratch_.size() <= first) {
            continue; // every cell involved is empty
        }
        // The gap up to last is filled with empty views so moveItem has both ends; writeRecord
        // trims what stays empty.
        if (scratch_.size() <= last) {
            scratch_.resize(last + 1);
        }
        moveItem(scratch_, from, to);
        replaceRecord(static_cast<int>(row), writeRecord());
    }
    trimTail();
    reclaim();
}

void CellStore::arrangeRows(int first, int columns, std::span<const int> sources) {
    const auto count = static_cast<int>(sources.size());
    if (first < 0 || columns <= 0 || count == 0) {
        return;
    }
    // The whole permutation is checked before anything changes, so a throw leaves the store as it
    // was.
    std::vector<bool> seen(sources.size(), false);
    for (const int source : sources) {
        if (source < first || source >= first + count || seen[source - first]) {
            throw std::invalid_argument("the rows to arrange are not a reordering of the block");
        }
        seen[source - first] = true;
    }
    if (static_cast<std::size_t>(first + count) > rows_.size()) {
        rows_.resize(static_cast<std::size_t>(first + count), nullptr);
    }
    const std::vector<Record> before(rows_.begin() + first, rows_.begin() + first + count);
    // Only the cell count at the head of a record is read here.
    const auto cellCount = [](Record record) {
        std::size_t value = 0;
        if (record != nullptr) {
            getNumber(record, value);
        }
        return value;
    };
    const bool rowsWhole = std::all_of(before.begin(), before.end(), [&](Record record) {
        return cellCount(record) <= static_cast<std::size_t>(columns);
    });
    if (rowsWhole) {
        // Every row ends within the block, so whole records are permuted as pointers and
        // liveBytes_ stays right.
        for (int i = 0; i < count; ++i) {
            rows_[first + i] = before[sources[i] - first];
        }
    } else {
        // Cells right of the block stay: such a row gets a record of its own.
        std::vector<std::string_view> taken;
        for (int i = 0; i < count; ++i) {
            readRecord(before[sources[i] - first]);
            taken.assign(scratch_.begin(),
                         scratch_.begin() + std::min<std::size_t>(scratch_.size(), columns));
            // before holds the old pointers, so rows already rewritten in rows_ are still read as
            // they were.
            readRecord(before[i]);
            scratch_.resize(std::max(scratch_.size(), static_cast<std::size_t>(columns)));
            std::fill(scratch_.begin(), scratch_.begin() + columns, std::string_view());
            std::copy(taken.begin(), taken.end(), scratch_.begin());
            rows_[first + i] = writeRecord();
        }
        // Rows were set directly rather than through replaceRecord, so the live total is
        // recounted.
        liveBytes_ = 0;
        for (const Record record : rows_) {
            liveBytes_ += recordSize(record);
        }
    }
    trimTail();
    reclaim();
}

void CellStore::trimTail() {
    // This keeps storedRows() one past the last row with storage.
    while (!rows_.empty() && rows_.back() == nullptr) {
        rows_.pop_back();
    }
}

void CellStore::reclaim() {
    // With nothing live, every block can go at once.
    if (liveBytes_ == 0) {
        arena_.clear();
        return;
    }
    // A quarter: rewriting the titles of a long list once does not leave its old ones behind.
    const std::size_t leftBehind = arena_.usedBytes() - liveBytes_;
    // The limit is a quarter of the live bytes, but never under 64 KB. With 1 MB live, compaction
    // starts past 256 KB left behind; with 100 KB live, past 64 KB.
    if (leftBehind <= std::max(liveBytes_ / 4, reclaimFloor)) {
        return;
    }
    CellArena fresh;
    for (Record& record : rows_) {
        if (record != nullptr) {
            const std::size_t size = recordSize(record);
            auto* copy = reinterpret_cast<unsigned char*>(fresh.allocate(size));
            std::memcpy(copy, record, size);
            record = copy;
        }
    }
    // The old arena, and every record in it, is unmapped here, so views read before this call are
    // no longer valid.
    arena_ = std::move(fresh);
}

} // namespace qorvel
