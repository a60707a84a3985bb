/*
 * Builds JPEG byte strings with libjpeg for the tests, changes them at the byte level, and reads
 * back what their markers say. makeJpeg and encodeRows drive a CompressObject through libjpeg's
 * memory destination, and every libjpeg call runs inside runJpegStep with the object's error
 * manager. The byte-level helpers (claimingSize, headersAndData, readJpegFacts) walk marker
 * segments with readWord and headerSegment. decodeWholeRgb, turnedUpright and
 * scaledFromWholeDecode form a plain reference path: decode the whole file into memory, turn it by
 * its EXIF orientation, sample it by nearest source row and column, and encode it again.
 */
#include "pages/JpegTestPictures.h"

#include "pages/JpegLibrary.h"
#include "pages/JpegScaling.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace qorvel::testing {
namespace {

// Indexed by a coefficient's position in a quantisation table as stored in the file; readJpegFacts
// writes that coefficient at the index found here, which gives the natural order that JpegFacts
// promises.
constexpr int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A small fast generator: the corpus of the benchmark is large.
class Noise {
public:
    // The seed is scrambled and offset by one, so seed 0 starts the xorshift state at 1 rather
    // than at zero, which would stay zero forever.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // Advances the state even when amplitude is 0, then maps it into [-amplitude, amplitude]: with
    // amplitude 24 the state modulo 49 gives 0 to 48, shifted to -24 to 24.
    int next(int amplitude) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return amplitude == 0 ? 0 : static_cast<int>(state_ % (2 * amplitude + 1)) - amplitude;
    }

private:
    std::uint32_t state_;
};

// Clamps the gradient-plus-noise value into a byte, so -7 becomes 0 and 300 becomes 255.
unsigned char clampSample(int value) {
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Owns a compressor and the memory buffer that jpeg_mem_dest fills. info.err must be set before
// jpeg_create_compress, and the destructor releases libjpeg's state before freeing the output
// buffer with std::free.
struct CompressObject {
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    CompressObject() {
        info.err = useErrorManager(errors);
        runJpegStep(errors, [&] { jpeg_create_compress(&info); });
    }
    ~CompressObject() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

// When fopen fails the constructor throws before jpeg_create_decompress; the destructor of a
// partly constructed object never runs, so neither jpeg_destroy_decompress nor fclose sees a null
// file.
struct DecompressObject {
    std::FILE* file = nullptr;
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    explicit DecompressObject(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {
        if (file == nullptr) {
            throw std::runtime_error("cannot open " + path);
        }
        info.err = useErrorManager(errors);
        runJpegStep(errors, [&] { jpeg_create_decompress(&info); });
    }
    ~DecompressObject() {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
    }
};

// Encodes the rows top to bottom with the program's settings, with the row count as the height;
// each scanline is written in its own runJpegStep before jpeg_finish_compress completes the buffer
// that the returned string copies.
std::string encodeRows(std::uint32_t width, const std::vector<std::vector<unsigned char>>& rows) {
    CompressObject encoder;
    runJpegStep(encoder.errors, [&] {
        jpeg_mem_dest(&encoder.info, &encoder.buffer, &encoder.size);
        encoder.info.image_width = width;
        encoder.info.image_height = static_cast<JDIMENSION>(rows.size());
        applyEncodingSettings(encoder.info);
        jpeg_start_compress(&encoder.info, TRUE);
    });
    for (const std::vector<unsigned char>& row : rows) {
        // jpeg_write_scanlines takes non-const row pointers, so the const row's pointer is cast
        // for the call.
        unsigned char* data = const_cast<unsigned char*>(row.data());
        runJpegStep(encoder.errors, [&] { jpeg_write_scanlines(&encoder.info, &data, 1); });
    }
    runJpegStep(encoder.errors, [&] { jpeg_finish_compress(&encoder.info); });
    return std::string(reinterpret_cast<const char*>(encoder.buffer), encoder.size);
}

// Reads a big-endian 16-bit value, so 0x01 0x2C gives 300; at() throws std::out_of_range when
// either byte lies past the end.
int readWord(const std::string& bytes, std::size_t pos) {
    return (static_cast<unsigned char>(bytes.at(pos)) << 8) |
           static_cast<unsigned char>(bytes.at(pos + 1));
}

// Stores only the low 16 bits of value, high byte first: 70000 (0x11170) is written as 0x11 0x70,
// which reads back as 4464.
void writeWord(std::string& bytes, std::size_t pos, std::uint32_t value) {
    bytes.at(pos) = static_cast<char>(value >> 8);
    bytes.at(pos + 1) = static_cast<char>(value & 0xFF);
}

// Accepts SOF0 to SOF15 but leaves out the three codes in that range that are not frames: DHT
// (0xC4), JPG (0xC8) and DAC (0xCC).
bool isFrameMarker(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The offset of the first header segment whose marker is wanted, among those before the first
// scan's data; the scan header itself is found too.
std::size_t headerSegment(const std::string& bytes, bool (*wanted)(int marker)) {
    std::size_t pos = 2; // after SOI
    // Each step needs the marker and the length word, so with fewer than four bytes left the walk
    // ends in the exception below rather than reading past the end.
    while (pos + 4 <= bytes.size()) {
        const int marker = static_cast<unsigned char>(bytes[pos + 1]);
        // The wanted test runs before the SOS check, so a caller may ask for the SOS segment
        // itself, as headersAndData does.
        if (wanted(marker)) {
            return pos;
        }
        if (marker == 0xDA) {
            break;
        }
        // A segment's length counts its own two bytes but not the marker, hence the extra 2: a DQT
        // of length 67 moves pos on by 69.
        pos += 2 + static_cast<std::size_t>(readWord(bytes, pos + 2));
    }
    throw std::runtime_error("no such JPEG header segment");
}

// Collects a custom progressive scan list; components must be set before addDc, which names every
// component in one scan.
struct ScanScript {
    std::vector<jpeg_scan_info> scans;
    int components = 0;

    // A scan of one component covering coefficients first to last, with successive-approximation
    // bits high (Ah) and low (Al); Ah 0 marks a first pass, a nonzero Ah a refinement.
    void add(int component, int first, int last, int high, int low) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = component;
        scan.Ss = first;
        scan.Se = last;
        scan.Ah = high;
        scan.Al = low;
        scans.push_back(scan);
    }
    // The DC coefficients of all components in one scan.
    void addDc(int high, int low) {
        // add fills in component 0 and the DC band; the component list is then widened to all
        // components.
        add(0, 0, 0, high, low);
        scans.back().comps_in_scan = components;
        for (int c = 0; c < components; ++c) {
            scans.back().component_index[c] = c;
        }
    }
};

// The standard script yields an empty list, which makeJpeg reads as keeping
// jpeg_simple_progression's scans.
std::vector<jpeg_scan_info> scanScript(ProgressiveScript script, int components) {
    ScanScript s{.scans = {}, .components = components};
    switch (script) {
    case ProgressiveScript::standard:
        break;
    case ProgressiveScript::bandPerCoefficient:
        // One DC scan, then 63 single-coefficient AC scans per component: 190 scans for three
        // components.
        s.addDc(0, 0);
        for (int c = 0; c < components; ++c) {
            for (int k = 1; k < DCTSIZE2; ++k) {
                s.add(c, k, k, 0, 0);
            }
        }
        break;
    case ProgressiveScript::deepestRefinement:
        // Eleven rounds: the first sends every coefficient without its low 10 bits (Ah 0, Al 10),
        // and each later round refines one bit (Ah = Al + 1) down to Al 0; three components give
        // 11 × 4 = 44 scans.
        for (int low = 10; low >= 0; --low) {
            const int high = low == 10 ? 0 : low + 1;
            s.addDc(high, low);
            for (int c = 0; c < components; ++c) {
                s.add(c, 1, DCTSIZE2 - 1, high, low);
            }
        }
        break;
    case ProgressiveScript::smallLastScan:
        // A first pass with one bit held back, then a one-bit refinement; the script's final scan
        // is the AC refinement of the last component.
        s.addDc(0, 1);
        for (int c = 0; c < components; ++c) {
            s.add(c, 1, DCTSIZE2 - 1, 0, 1);
        }
        s.addDc(1, 0);
        for (int c = 0; c < components; ++c) {
            s.add(c, 1, DCTSIZE2 - 1, 1, 0);
        }
        break;
    }
    return s.scans;
}

} // namespace

// The component count follows the spec: 1 for greyscale, 4 for CMYK or YCCK storage, otherwise 3
// for RGB input, which libjpeg's defaults store as YCbCr.
std::string makeJpeg(const PictureSpec& spec) {
    CompressObject encoder;
    const bool fourComponents = !spec.greyscale && spec.stored != StoredColours::ycbcr;
    const int components = spec.greyscale ? 1 : (fourComponents ? 4 : 3);
    // The vector lives until the function returns, so the scan_info pointer into it stays valid
    // through jpeg_finish_compress.
    const std::vector<jpeg_scan_info> script = scanScript(spec.script, components);
    runJpegStep(encoder.errors, [&] {
        jpeg_mem_dest(&encoder.info, &encoder.buffer, &encoder.size);
        encoder.info.image_width = spec.width;
        encoder.info.image_height = spec.height;
        encoder.info.input_components = components;
        encoder.info.in_color_space =
            spec.greyscale ? JCS_GRAYSCALE : (fourComponents ? JCS_CMYK : JCS_RGB);
        // jpeg_set_defaults reads in_color_space, so the input description must come first; the
        // YCCK choice and the quality come after it because it would reset them.
        jpeg_set_defaults(&encoder.info);
        if (spec.stored == StoredColours::ycck && fourComponents) {
            jpeg_set_colorspace(&encoder.info, JCS_YCCK);
        }
        jpeg_set_quality(&encoder.info, spec.quality, TRUE);
        encoder.info.restart_in_rows = spec.restartRows;
        if (spec.progressive) {
            // jpeg_simple_progression fills in the standard script; a custom one then replaces it
            // by pointer and count.
            jpeg_simple_progression(&encoder.info);
            if (!script.empty()) {
                encoder.info.scan_info = script.data();
                encoder.info.num_scans = static_cast<int>(script.size());
            }
            if (spec.script == ProgressiveScript::smallLastScan) {
                // Luminance sampled 4×2 against the chrominance's default 1×1 gives 8 + 1 + 1 = 10
                // blocks per MCU, so the last component's blocks are a tenth of them.
                encoder.info.comp_info[0].h_samp_factor = 4;
                encoder.info.comp_info[0].v_samp_factor = 2;
            }
        }
        jpeg_start_compress(&encoder.info, TRUE);
    });
    Noise noise(spec.seed);
    // One interleaved row is reused for every scanline and never resized, so the data pointer
    // taken once stays valid.
    std::vector<unsigned char> row(std::size_t{spec.width} * components);
    unsigned char* data = row.data();
    for (std::uint32_t y = 0; y < spec.height; ++y) {
        for (std::uint32_t x = 0; x < spec.width; ++x) {
            // A gradient of 0 to 381 before noise: with the default 64 × 48, pixel (32, 24) gives
            // 127 + 63 = 190, and component 1 then gets 190 / 2 + 40 = 135 plus noise.
            const int base = static_cast<int>((x * 255) / spec.width + (y * 127) / spec.height);
            for (int c = 0; c < components; ++c) {
                // Noise is drawn once per sample in row, column, component order, so the same spec
                // and seed give the same samples.
                row[std::size_t{x} * components + c] =
                    clampSample(base / (c + 1) + 40 * c + noise.next(spec.noise));
            }
        }
        runJpegStep(encoder.errors, [&] { jpeg_write_scanlines(&encoder.info, &data, 1); });
    }
    runJpegStep(encoder.errors, [&] { jpeg_finish_compress(&encoder.info); });
    return std::string(reinterpret_cast<const char*>(encoder.buffer), encoder.size);
}

// A frame segment holds marker (2), length (2) and precision (1) before height and width, hence
// offsets 5 and 7; only the low 16 bits of each claimed size are stored.
std::string claimingSize(std::string jpeg, std::uint32_t width, std::uint32_t height) {
    const std::size_t frame = headerSegment(jpeg, isFrameMarker);
    writeWord(jpeg, frame + 5, height);
    writeWord(jpeg, frame + 7, width);
    return jpeg;
}

// The marker's second byte becomes SOF1 and the precision byte 12, while the entropy-coded data
// stays as the 8-bit encoder wrote it.
std::string claimingTwelveBits(std::string jpeg) {
    const std::size_t frame = headerSegment(jpeg, isFrameMarker);
    jpeg.at(frame + 1) = static_cast<char>(0xC1);
    jpeg.at(frame + 4) = 12;
    return jpeg;
}

std::string headersAndData(const std::string& jpeg, std::size_t dataBytes) {
    const std::size_t scan = headerSegment(jpeg, [](int marker) { return marker == 0xDA; });
    // Skipping the SOS header by its length lands on the first byte of entropy-coded data; substr
    // keeps the whole file when dataBytes runs past its end.
    const std::size_t data = scan + 2 + static_cast<std::size_t>(readWord(jpeg, scan + 2));
    return jpeg.substr(0, data + dataBytes);
}

std::string withLastScanRepeated(const std::string& jpeg, int extraCopies) {
    // In entropy-coded data 0xFF is followed by 0x00 or a restart marker, so the last SOS marker
    // starts the last scan, which ends at the EOI marker.
    const std::size_t lastScan = jpeg.rfind("\xFF\xDA");
    // Throws when there is no EOI, or when the last EOI comes before the last SOS.
    const std::size_t end = jpeg.rfind("\xFF\xD9");
    if (lastScan == std::string::npos || end == std::string::npos || end < lastScan) {
        throw std::runtime_error("no scan to repeat");
    }
    // The copy runs from the SOS marker up to EOI with its header included, so each repeat is a
    // complete scan; extraCopies of zero or less leaves the file unchanged.
    const std::string scan = jpeg.substr(lastScan, end - lastScan);
    std::string repeated = jpeg.substr(0, end);
    for (int i = 0; i < extraCopies; ++i) {
        repeated += scan;
    }
    return repeated + jpeg.substr(end);
}

std::string jpegOfRows(std::uint32_t width, const std::vector<std::vector<unsigned char>>& rows) {
    return encodeRows(width, rows);
}

std::string withApp1Segment(const std::string& jpeg, const std::string& content) {
    // The length field counts itself plus the content, so 30 bytes of content give 0x00 0x20; the
    // segment goes between SOI and whatever followed it.
    std::string segment = "\xFF\xE1";
    segment.push_back(static_cast<char>((content.size() + 2) >> 8));
    segment.push_back(static_cast<char>((content.size() + 2) & 0xFF));
    return jpeg.substr(0, 2) + segment + content + jpeg.substr(2);
}

std::string exifOrientationBlock(int value, bool bigEndian, int type, int count) {
    // Built with an explicit length so that the two zero bytes of the prefix are kept.
    std::string block("Exif\0\0", 6);
    // Writes the low bytes of number, most significant first for Motorola order and least
    // significant first for Intel: 0x0112 in two bytes is 01 12 or 12 01.
    const auto put = [&](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            block.push_back(static_cast<char>((number >> shift) & 0xFF));
        }
    };
    // The TIFF header starts at this byte-order mark, and the IFD offset written below counts from
    // here, not from the Exif prefix.
    block += bigEndian ? "MM" : "II";
    put(42, 2);
    put(8, 4); // the first IFD follows the 8-byte header
    put(1, 2); // one entry
    // One 12-byte IFD entry follows: tag, type, count and a 4-byte value field; the whole block
    // comes to 32 bytes.
    put(0x0112, 2);
    put(static_cast<std::uint32_t>(type), 2);
    put(static_cast<std::uint32_t>(count), 4);
    // A short value lies left-aligned in the 4-byte value field.
    if (type == 3) {
        put(static_cast<std::uint32_t>(value), 2);
        put(0, 2);
    } else {
        // Any other type gets the value as a full 4-byte number.
        put(static_cast<std::uint32_t>(value), 4);
    }
    put(0, 4); // no next IFD
    return block;
}

// Each byte is noise of amplitude 127, so the signed char values run from -127 to 127 and 0x80 is
// never produced.
std::string randomBytes(std::size_t count, std::uint32_t seed) {
    Noise noise(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(noise.next(127));
    }
    return bytes;
}

// Walks the marker segments from just after SOI and fills facts from each DQT, each SOF0 to SOF2
// and each SOS; it stops at EOI or when fewer than four bytes remain.
JpegFacts readJpegFacts(const std::string& bytes) {
    JpegFacts facts;
    std::size_t pos = 2; // after SOI
    while (pos + 4 <= bytes.size()) {
        const int marker = static_cast<unsigned char>(bytes[pos + 1]);
        const int length = readWord(bytes, pos + 2);
        const std::size_t body = pos + 4;
        if (marker == 0xDB) {
            // Steps through a DQT 65 bytes at a time: one precision/id byte and 64 values, which
            // fits 8-bit tables; a segment of length 132 holds two tables.
            for (std::size_t table = body; table < pos + 2 + length; table += 65) {
                const int id = static_cast<unsigned char>(bytes[table]) & 0x0F;
                // Grows the list so that table id fits, so a file defining only table 1 leaves
                // table 0 all zeros.
                facts.quantTables.resize(std::max<std::size_t>(facts.quantTables.size(), id + 1));
                for (int i = 0; i < 64; ++i) {
                    facts.quantTables[id][zigzag[i]] =
                        static_cast<unsigned char>(bytes[table + 1 + i]);
                }
            }
        } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            facts.frameMarker = marker;
            // After the precision byte come height, width and the component count; each component
            // spec is three bytes (id, sampling, table), so component c's sampling byte sits at
            // body + 7 + 3c and 0x22 reads as {2, 2}.
            facts.height = static_cast<std::uint32_t>(readWord(bytes, body + 1));
            facts.width = static_cast<std::uint32_t>(readWord(bytes, body + 3));
            const int count = static_cast<unsigned char>(bytes[body + 5]);
            for (int c = 0; c < count; ++c) {
                const int factors = static_cast<unsigned char>(bytes[body + 7 + 3 * c]);
                facts.sampling.push_back({factors >> 4, factors & 0x0F});
            }
        } else if (marker == 0xDA) {
            ++facts.scanCount;
            // Skip the entropy-coded data up to the next marker that is no restart or stuffing.
            pos = body + length - 2;
            // Passes over 0xFF 0x00 stuffing and RST0 to RST7 (0xFF 0xD0 to 0xD7), and stops at
            // the next real marker, such as a DHT between progressive scans or EOI.
            while (pos + 1 < bytes.size() &&
                   !(static_cast<unsigned char>(bytes[pos]) == 0xFF && bytes[pos + 1] != 0 &&
                     (static_cast<unsigned char>(bytes[pos + 1]) < 0xD0 ||
                      static_cast<unsigned char>(bytes[pos + 1]) > 0xD7))) {
                ++pos;
            }
            continue;
        } else if (marker == 0xD9) {
            break;
        }
        pos += 2 + length;
    }
    return facts;
}

const std::array<int, 64>& standardLuminanceTable() {
    static const std::array<int, 64> table = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    return table;
}

const std::array<int, 64>& standardChrominanceTable() {
    static const std::array<int, 64> table = {
        17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
        99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    return table;
}

// Decodes every scanline with the program's decoding settings into RGB rows, with each libjpeg
// call run through runJpegStep.
std::vector<std::vector<unsigned char>> decodeWholeRgb(const std::string& path) {
    DecompressObject decoder(path);
    jpeg_decompress_struct& info = decoder.info;
    runJpegStep(decoder.errors, [&] {
        jpeg_stdio_src(&info, decoder.file);
        jpeg_read_header(&info, TRUE);
        applyDecodingSettings(info);
        jpeg_start_decompress(&info);
    });
    const bool palette = decodesToPalette(info);
    std::vector<std::vector<unsigned char>> rows;
    std::vector<unsigned char> row(std::size_t{info.output_width} *
                                   static_cast<std::size_t>(info.output_components));
    unsigned char* data = row.data();
    while (info.output_scanline < info.output_height) {
        runJpegStep(decoder.errors, [&] { jpeg_read_scanlines(&info, &data, 1); });
        std::vector<unsigned char> rgb(std::size_t{info.output_width} * 3);
        for (std::size_t x = 0; x < info.output_width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Palette output holds one index per pixel, looked up in the first colour map for
                // all three channels; otherwise the output row is read as packed triples.
                rgb[x * 3 + c] = palette ? info.colormap[0][row[x]] : row[x * 3 + c];
            }
        }
        rows.push_back(std::move(rgb));
    }
    runJpegStep(decoder.errors, [&] { jpeg_finish_decompress(&info); });
    return rows;
}

std::vector<std::vector<unsigned char>>
turnedUpright(const std::vector<std::vector<unsigned char>>& rows, int orientation) {
    using Picture = std::vector<std::vector<unsigned char>>;
    // Builds a width × height picture in which each pixel is copied from the source pixel that
    // sourceOf names.
    const auto remapped = [&](const Picture& from, std::size_t width, std::size_t height,
                              auto sourceOf) {
        Picture to(height, std::vector<unsigned char>(width * 3));
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                const auto [sx, sy] = sourceOf(x, y);
                std::copy_n(from[sy].data() + sx * 3, 3, to[y].data() + x * 3);
            }
        }
        return to;
    };
    Picture picture = rows;
    // The picture must not be empty, since the width comes from its first row.
    std::size_t width = rows.front().size() / 3;
    std::size_t height = rows.size();
    if (orientation >= 5) {
        // The transposed picture's width is the source's height: a 3 × 2 picture becomes 2 × 3,
        // and each pixel (x, y) is taken from (y, x).
        picture = remapped(picture, height, width, [](std::size_t x, std::size_t y) {
            return std::pair{y, x};
        });
        std::swap(width, height);
    }
    // After the transposition: 6 is a turn clockwise (mirrored left to right), 8 one
    // anticlockwise (mirrored top to bottom), 7 both.
    const bool leftToRight =
        orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
    const bool topToBottom =
        orientation == 3 || orientation == 4 || orientation == 7 || orientation == 8;
    // width and height are captured by reference after the swap. With orientation 6, mirroring the
    // transposed 2 × 3 picture left to right puts the source's bottom-left pixel at the top left,
    // a clockwise turn. Orientation 1 copies the picture unchanged.
    return remapped(picture, width, height, [&](std::size_t x, std::size_t y) {
        return std::pair{leftToRight ? width - 1 - x : x, topToBottom ? height - 1 - y : y};
    });
}

// Sets the target width with scaledWidth for the requested height, then fills every target pixel
// from one source pixel picked by nearestSource per row and per column, with no blending.
std::string scaledFromWholeDecode(const std::string& path, std::int32_t height, int orientation) {
    const std::vector<std::vector<unsigned char>> source =
        turnedUpright(decodeWholeRgb(path), orientation);
    const auto sourceHeight = static_cast<std::uint32_t>(source.size());
    const auto sourceWidth = static_cast<std::uint32_t>(source.front().size() / 3);
    const auto width = static_cast<std::uint32_t>(scaledWidth(height, sourceWidth, sourceHeight));
    std::vector<std::vector<unsigned char>> target;
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(height); ++y) {
        const std::vector<unsigned char>& from =
            source[nearestSource(y, static_cast<std::uint32_t>(height), sourceHeight)];
        std::vector<unsigned char> row(std::size_t{width} * 3);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t column = nearestSource(x, width, sourceWidth);
            for (int c = 0; c < 3; ++c) {
                row[std::size_t{x} * 3 + c] = from[std::size_t{column} * 3 + c];
            }
        }
        target.push_back(std::move(row));
    }
    return encodeRows(width, target);
}

} // namespace qorvel::testing
