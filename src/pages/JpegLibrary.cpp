/*
 * Configures libjpeg decoding and encoding, and keeps libjpeg's fatal errors and the program's own
 * decode limits from leaving through exit(). useErrorManager routes error_exit to a longjmp.
 * watchDecode installs checkDecodeProgress, which sets the manager's stop reason and calls
 * error_exit when the cancel flag is set or a scan limit is passed. runJpegStep then throws the
 * matching exception.
 */
#include "pages/JpegLibrary.h"

#include "base/CodePage.h"

namespace qorvel {
namespace {

constexpr int greyShades = 236;
constexpr int encodingQuality = 50;

// Jumps back to the setjmp in runJpegStep and never returns into libjpeg; the cast works because
// fields is JpegErrorManager's first member.
[[noreturn]] void leaveOnError(j_common_ptr object) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(object->err);
    std::longjmp(manager->jump, 1);
}

// Warnings (a truncated file, extra bytes before a marker) are decoded through without a word.
void ignoreMessage(j_common_ptr, int) {}

std::uint64_t blocksOf(const jpeg_component_info& component) {
    // Widened before multiplying so that the product of two block counts cannot overflow 32 bits.
    return std::uint64_t{component.width_in_blocks} * component.height_in_blocks;
}

std::uint64_t pictureBlocks(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        blocks += blocksOf(info.comp_info[c]);
    }
    return blocks;
}

// The blocks of the components of the scan whose header libjpeg read last.
std::uint64_t scanBlocks(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.comps_in_scan; ++c) {
        blocks += blocksOf(*info.cur_comp_info[c]);
    }
    return blocks;
}

// Counts each new scan once; libjpeg sees at most one new scan header between two calls.
JpegStop scanLimitReached(const jpeg_decompress_struct& info, JpegDecodeWatch& watch) {
    if (info.input_scan_number > maxJpegScans) {
        return JpegStop::tooManyScans;
    }
    // countedScans starts at 0, so the first scan header counts. A scan of every component adds
    // pictureBlocks, so the 65th such scan passes the limit of 64.
    if (info.input_scan_number != watch.countedScans) {
        watch.countedScans = info.input_scan_number;
        watch.coveredBlocks += scanBlocks(info);
        if (watch.coveredBlocks > maxJpegPasses * pictureBlocks(info)) {
            return JpegStop::tooManyPasses;
        }
    }
    return JpegStop::none;
}

void checkDecodeProgress(j_common_ptr object) {
    // progress points at watch.fields, the watch's first member, as watchDecode set it.
    auto* watch = reinterpret_cast<JpegDecodeWatch*>(object->progress);
    auto* manager = reinterpret_cast<JpegErrorManager*>(object->err);
    // The cancel flag is checked first, so a cancel wins over the scan limits.
    if (watch->cancel != nullptr && watch->cancel->load(std::memory_order_relaxed)) {
        manager->stop = JpegStop::cancelled;
    } else if (object->is_decompressor) {
        manager->stop = scanLimitReached(*reinterpret_cast<j_decompress_ptr>(object), *watch);
    }
    if (manager->stop != JpegStop::none) {
        // error_exit is leaveOnError here; runJpegStep reads the stop to choose the exception.
        object->err->error_exit(object);
    }
}

} // namespace

std::string tooManyScansMessage() {
    return CodePage::host().fromUtf8("JPEG 画像のスキャンが多すぎます (" +
                                     std::to_string(maxJpegScans) + " まで)");
}

std::string tooManyPassesMessage() {
    return CodePage::host().fromUtf8("JPEG 画像のスキャンが多すぎます (画像全体 " +
                                     std::to_string(maxJpegPasses) + " 回分まで)");
}

// Must run after jpeg_create_decompress, which clears the progress field.
void watchDecode(jpeg_decompress_struct& info, JpegDecodeWatch& watch) {
    watch.fields.progress_monitor = checkDecodeProgress;
    info.progress = &watch.fields;
}

jpeg_error_mgr* useErrorManager(JpegErrorManager& manager) {
    jpeg_std_error(&manager.fields);
    manager.fields.error_exit = leaveOnError;
    manager.fields.emit_message = ignoreMessage;
    return &manager.fields;
}

void applyDecodingSettings(jpeg_decompress_struct& info) {
    info.scale_num = 1;
    info.scale_denom = 1;
    info.dct_method = JDCT_FLOAT;
    info.do_block_smoothing = TRUE;
    info.mem->max_memory_to_use = maxDecoderMemory;
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
        info.quantize_colors = TRUE;
        info.two_pass_quantize = FALSE;
        info.desired_number_of_colors = greyShades;
    } else {
        info.out_color_space = JCS_RGB;
    }
}

bool decodesToPalette(const jpeg_decompress_struct& info) {
    return info.quantize_colors != FALSE;
}

void applyEncodingSettings(jpeg_compress_struct& info) {
    // Set before jpeg_set_defaults, which picks the JPEG colour space from in_color_space.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Set after jpeg_set_defaults, which would reset it.
    info.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&info, encodingQuality, TRUE);
}

} // namespace qorvel
