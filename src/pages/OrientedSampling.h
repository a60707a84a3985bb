#pragma once

// Nearest-neighbour sampling of a picture stored turned or mirrored (EXIF orientations 2 to 8),
// as if it were stored upright, without making a turned copy of it.
//
// The target samples the upright picture: target pixel (x, y) shows upright pixel
// (nearestSource(x, w, W'), nearestSource(y, h, H')), and that is one stored pixel. A stored row
// holds one upright row (orientations 2 to 4) or one upright column (5 to 8, which swap the
// axes), so a target row can need a pixel of every stored row. The decoder gives the stored rows
// top to bottom; the samples the target shows are kept as they arrive: one pixel for every
// distinct upright column and row the target samples. That is at most min(w, W') × min(h, H')
// pixels, never more than the target or the stored picture, and then the target rows are read
// from them. For a 50-pixel thumbnail that is 50 rows of the thumbnail's width; for a large
// resize it is 3 bytes a pixel of the smaller of target and picture (about 310 MB to scale a
// 16000×12000 photo stored sideways to a height of 12000), where the picture stored upright needs
// one row. Decoding the picture once per band of target rows would bound it further, at the cost
// of as many decodes.

#include <cstdint>
#include <vector>

namespace qorvel {

// The picture's size once upright: orientations 5 to 8 swap width and height.
bool swapsAxes(int orientation);
std::uint32_t uprightWidth(int orientation, std::uint32_t storedWidth, std::uint32_t storedHeight);
std::uint32_t uprightHeight(int orientation, std::uint32_t storedWidth, std::uint32_t storedHeight);

struct StoredPixel {
    std::uint32_t column;
    std::uint32_t row;
    bool operator==(const StoredPixel&) const = default;
};

// The stored pixel that upright pixel (column, row) shows.
StoredPixel storedPixel(int orientation, std::uint32_t column, std::uint32_t row,
                        std::uint32_t storedWidth, std::uint32_t storedHeight);

class OrientedSampling {
public:
    OrientedSampling(int orientation, std::uint32_t storedWidth, std::uint32_t storedHeight,
                     std::uint32_t targetWidth, std::uint32_t targetHeight);

    // The stored rows the target shows, top to bottom.
    const std::vector<std::uint32_t>& storedRows() const { return storedRows_; }
    // Keeps the samples of storedRows()[index], given as RGB triples of the whole stored row.
    void takeStoredRow(std::size_t index, const unsigned char* rgbRow);
    // Target row y as RGB triples, once every stored row has been taken.
    void targetRow(std::uint32_t y, unsigned char* rgb) const;

private:
    // The distinct values of nearestSource over the target's positions, and for each target
    // position the index of its value.
    struct Samples {
        std::vector<std::uint32_t> values;
        std::vector<std::uint32_t> indexOf;
    };
    static Samples samples(std::uint32_t targetSize, std::uint32_t uprightSize);

    int orientation_;
    std::uint32_t storedWidth_;
    std::uint32_t storedHeight_;
    Samples columns_;
    Samples rows_;
    std::vector<std::uint32_t> storedRows_;
    // The line of kept samples each of storedRows_ fills: a row of them, or with swapped axes a
    // column.
    std::vector<std::uint32_t> lineOf_;
    // columns_.values.size() × rows_.values.size() RGB triples, row by row.
    std::vector<unsigned char> kept_;
};

} // namespace qorvel
