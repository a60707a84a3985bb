#include "pages/JpegLibrary.h"

#include "base/CodePage.h"

namespace qorvel {
namespace {

constexpr int greyShades = 236;
constexpr int encodingQuality = 50;

[[noreturn]] void leaveOnError(j_common_ptr object) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(object->err);
    std::longjmp(manager->jump, 1);
}

// Warnings (a truncated file, extra bytes before a marker) are decoded through without a word.
void ignoreMessage(j_common_ptr, int) {}

void checkDecodeProgress(j_common_ptr object) {
    const auto* watch = reinterpret_cast<const JpegDecodeWatch*>(object->progress);
    auto* manager = reinterpret_cast<JpegErrorManager*>(object->err);
    if (watch->cancel != nullptr && watch->cancel->load(std::memory_order_relaxed)) {
        manager->stop = JpegStop::cancelled;
    } else if (object->is_decompressor &&
               reinterpret_cast<j_decompress_ptr>(object)->input_scan_number > maxJpegScans) {
        manager->stop = JpegStop::tooManyScans;
    } else {
        return;
    }
    object->err->error_exit(object);
}

} // namespace

std::string tooManyScansMessage() {
    return CodePage::host().fromUtf8("JPEG 画像のスキャンが多すぎます (" +
                                     std::to_string(maxJpegScans) + " まで)");
}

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
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&info, encodingQuality, TRUE);
}

} // namespace qorvel
