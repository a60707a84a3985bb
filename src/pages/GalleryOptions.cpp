/*
 * Decides which thumbnails from an earlier run can be reused, and builds the warning text for
 * skipped pictures. keptThumbnails first counts how many entries map to each thumbnail path. It
 * keeps a thumbnail only when its path is unique and thumbnailIsCurrent holds. That check looks at
 * the file type, then compares its time with the source's, then reads its JPEG height.
 */
#include "pages/GalleryOptions.h"

#include "base/CodePage.h"
#include "base/PlatformError.h"
#include "pages/JpegScaling.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace qorvel {
namespace {

std::string hostText(const std::string& utf8) {
    return CodePage::host().fromUtf8(utf8);
}

bool isJpegOfThumbnailHeight(const std::string& path) {
    try {
        return JpegPicture(path).height() == static_cast<std::uint32_t>(thumbnailHeight);
    } catch (const PlatformError&) {
        return false;
    }
}

} // namespace

bool thumbnailIsCurrent(const GalleryPicture& picture) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads never throw here: a thumbnail that is missing or cannot be looked
    // at gives false.
    if (!fs::is_regular_file(fs::status(picture.thumbnail, error))) {
        return false;
    }
    const fs::file_time_type thumbnailTime = fs::last_write_time(picture.thumbnail, error);
    if (error) {
        return false;
    }
    const fs::file_time_type pictureTime = fs::last_write_time(picture.source, error);
    // A thumbnail with the same time as its picture counts as stale, so equal times make it again.
    if (error || thumbnailTime <= pictureTime) {
        return false;
    }
    // A thumbnail that fails to open as a JPEG gives false through the PlatformError caught in
    // isJpegOfThumbnailHeight.
    return isJpegOfThumbnailHeight(picture.thumbnail);
}

std::vector<bool> keptThumbnails(const std::vector<GalleryPicture>& pictures) {
    std::map<std::string, std::size_t> entriesOfThumbnail;
    for (const GalleryPicture& picture : pictures) {
        ++entriesOfThumbnail[picture.thumbnail];
    }
    std::vector<bool> kept;
    kept.reserve(pictures.size());
    for (const GalleryPicture& picture : pictures) {
        kept.push_back(entriesOfThumbnail[picture.thumbnail] == 1 && thumbnailIsCurrent(picture));
    }
    return kept;
}

std::string leftOutPicturesText(const std::vector<LeftOutPicture>& leftOut) {
    std::string text = hostText("次の " + std::to_string(leftOut.size()) +
                                " 件の画像は読めないため、ギャラリーに入れませんでした。\n");
    // With 25 pictures left out, the first 20 get a line each, then "ほか 5 件" follows.
    const std::size_t named = std::min(leftOut.size(), leftOutPicturesNamed);
    for (std::size_t i = 0; i < named; ++i) {
        text += leftOut[i].path + ": " + leftOut[i].reason + "\n";
    }
    if (leftOut.size() > named) {
        text += hostText("ほか " + std::to_string(leftOut.size() - named) + " 件\n");
    }
    return text;
}

} // namespace qorvel
