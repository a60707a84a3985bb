/*
 * Samples a picture stored turned or mirrored, nearest-neighbour, as if it were upright. The
 * constructor picks the distinct upright columns and rows that the target needs. It works out
 * which stored row feeds each line of kept samples and lists those rows top to bottom in
 * storedRows_. The caller hands each listed row to takeStoredRow, which copies only the needed
 * pixels into kept_. Once every row is in, targetRow expands kept_ into target rows through the
 * indexOf tables.
 */
#include "pages/OrientedSampling.h"

#include "pages/JpegScaling.h"

#include <algorithm>
#include <numeric>

namespace qorvel {
namespace {

constexpr std::size_t rgbComponents = 3;

// The upright columns run from the far end of the stored axis they lie along: right to left over
// the stored columns (2, 3), bottom to top over the stored rows (6, 7).
bool mirrorsColumns(int orientation) {
    return orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
}

// The upright rows run from the far end: bottom to top over the stored rows (3, 4), right to left
// over the stored columns (7, 8).
bool mirrorsRows(int orientation) {
    return orientation == 3 || orientation == 4 || orientation == 7 || orientation == 8;
}

} // namespace

bool swapsAxes(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

std::uint32_t uprightWidth(int orientation, std::uint32_t storedWidth, std::uint32_t storedHeight) {
    return swapsAxes(orientation) ? storedHeight : storedWidth;
}

std::uint32_t uprightHeight(int orientation, std::uint32_t storedWidth,
                            std::uint32_t storedHeight) {
    return swapsAxes(orientation) ? storedWidth : storedHeight;
}

StoredPixel storedPixel(int orientation, std::uint32_t column, std::uint32_t row,
                        std::uint32_t storedWidth, std::uint32_t storedHeight) {
    // Along the stored picture's axes: which upright coordinate runs over the stored columns and
    // which over the stored rows, each possibly from the far end.
    const std::uint32_t alongColumns = swapsAxes(orientation) ? row : column;
    const std::uint32_t alongRows = swapsAxes(orientation) ? column : row;
    const bool fromRight =
        swapsAxes(orientation) ? mirrorsRows(orientation) : mirrorsColumns(orientation);
    const bool fromBottom =
        swapsAxes(orientation) ? mirrorsColumns(orientation) : mirrorsRows(orientation);
    // Example: orientation 6 on a 4×3 stored picture at upright (0, 0). Axes swap, so alongColumns
    // = 0 and alongRows = 0. fromRight = mirrorsRows(6) = false and fromBottom = mirrorsColumns(6)
    // = true, giving stored pixel (0, 2).
    return {fromRight ? storedWidth - 1 - alongColumns : alongColumns,
            fromBottom ? storedHeight - 1 - alongRows : alongRows};
}

OrientedSampling::Samples OrientedSampling::samples(std::uint32_t targetSize,
                                                    std::uint32_t uprightSize) {
    Samples result;
    result.indexOf.reserve(targetSize);
    for (std::uint32_t t = 0; t < targetSize; ++t) {
        const std::uint32_t value = nearestSource(t, targetSize, uprightSize);
        // Only a change from the previous value adds an entry. If nearestSource gave 0, 0, 1, 1
        // for a target of 4, values would be {0, 1} and indexOf {0, 0, 1, 1}.
        if (result.values.empty() || result.values.back() != value) {
            result.values.push_back(value);
        }
        result.indexOf.push_back(static_cast<std::uint32_t>(result.values.size() - 1));
    }
    return result;
}

OrientedSampling::OrientedSampling(int orientation, std::uint32_t storedWidth,
                                   std::uint32_t storedHeight, std::uint32_t targetWidth,
                                   std::uint32_t targetHeight)
    : orientation_(orientation), storedWidth_(storedWidth), storedHeight_(storedHeight),
      columns_(samples(targetWidth, uprightWidth(orientation, storedWidth, storedHeight))),
      rows_(samples(targetHeight, uprightHeight(orientation, storedWidth, storedHeight))),
      kept_(columns_.values.size() * rows_.values.size() * rgbComponents) {
    // Each line of kept samples comes from one stored row; distinct lines, distinct rows.
    const Samples& lines = swapsAxes(orientation) ? columns_ : rows_;
    const std::size_t lineCount = lines.values.size();
    std::vector<std::uint32_t> rowOfLine(lineCount);
    for (std::size_t line = 0; line < lineCount; ++line) {
        const std::uint32_t value = lines.values[line];
        // The stored row depends only on this line's value: alongRows is the upright row, or the
        // upright column when the axes swap. The other coordinate, front(), is only a valid
        // placeholder.
        const StoredPixel pixel =
            swapsAxes(orientation)
                ? storedPixel(orientation, value, rows_.values.front(), storedWidth, storedHeight)
                : storedPixel(orientation, columns_.values.front(), value, storedWidth,
                              storedHeight);
        rowOfLine[line] = pixel.row;
    }
    lineOf_.resize(lineCount);
    std::iota(lineOf_.begin(), lineOf_.end(), 0u);
    // Lines are ordered by their stored row, so storedRows_ runs top to bottom even when the
    // orientation reads stored rows bottom up. lineOf_ keeps the way back from that order to each
    // line.
    std::sort(lineOf_.begin(), lineOf_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return rowOfLine[a] < rowOfLine[b]; });
    storedRows_.reserve(lineCount);
    for (const std::uint32_t line : lineOf_) {
        storedRows_.push_back(rowOfLine[line]);
    }
}

// index is a position in storedRows_, not a stored row number; lineOf_ turns it into the kept line
// that this row fills.
void OrientedSampling::takeStoredRow(std::size_t index, const unsigned char* rgbRow) {
    const std::uint32_t line = lineOf_[index];
    const std::size_t keptColumns = columns_.values.size();
    const bool swapped = swapsAxes(orientation_);
    // With swapped axes a line is a kept column, so the row adds one pixel to every kept row.
    // Otherwise it fills one whole kept row.
    const std::size_t cells = swapped ? rows_.values.size() : keptColumns;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::size_t keptColumn = swapped ? line : cell;
        const std::size_t keptRow = swapped ? cell : line;
        const StoredPixel pixel = storedPixel(orientation_, columns_.values[keptColumn],
                                              rows_.values[keptRow], storedWidth_, storedHeight_);
        // Only the stored column is read from pixel, since its row is the one the caller passed
        // in.
        const unsigned char* from = rgbRow + std::size_t{pixel.column} * rgbComponents;
        std::copy(from, from + rgbComponents,
                  kept_.begin() + static_cast<std::ptrdiff_t>((keptRow * keptColumns + keptColumn) *
                                                              rgbComponents));
    }
}

// y must be below the target height. Target positions that share a source value copy the same kept
// triple, so a pixel repeats wherever the target is larger than the picture.
void OrientedSampling::targetRow(std::uint32_t y, unsigned char* rgb) const {
    const std::size_t keptColumns = columns_.values.size();
    const unsigned char* keptRow =
        kept_.data() + std::size_t{rows_.indexOf[y]} * keptColumns * rgbComponents;
    for (std::size_t x = 0; x < columns_.indexOf.size(); ++x) {
        const unsigned char* from = keptRow + std::size_t{columns_.indexOf[x]} * rgbComponents;
        std::copy(from, from + rgbComponents, rgb + x * rgbComponents);
    }
}

} // namespace qorvel
