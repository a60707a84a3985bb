/*
 * Splits and joins paths and turns them into link text and file URLs under Windows or POSIX rules,
 * chosen by conventions.style. Separator searches go through findLastSeparator, and the slash
 * conversion steps by the code page's character lengths, so a byte inside a multi-byte character
 * is never read as a separator.
 */
#include "base/PathRules.h"

#include <string_view>

namespace qorvel {
namespace {

constexpr std::string_view fileUrlPrefix = "file:///";

std::string_view separatorsOf(const Conventions& conventions) {
    // On Windows ":" also counts, so "C:file" splits after the drive letter.
    return conventions.style == PathStyle::Windows ? std::string_view("\\:")
                                                   : std::string_view("/");
}

// The text with every "\" character made "/", appended to out.
void appendWithSlashes(std::string& out, const CodePage& codePage, std::string_view path) {
    // Positions in path map to out[start + pos], since out may already hold earlier text.
    const std::size_t start = out.size();
    out += path;
    for (std::size_t pos = 0; pos < path.size(); pos += codePage.charLength(path, pos)) {
        // Only a single-byte "\" is replaced; a 0x5C second byte belongs to a longer character.
        if (path[pos] == '\\' && codePage.charLength(path, pos) == 1) {
            out[start + pos] = '/';
        }
    }
}

} // namespace

std::string joinPath(const Conventions& conventions, const std::string& folder,
                     const std::string& name) {
    if (conventions.style == PathStyle::Windows) {
        return folder + "\\" + name;
    }
    // An empty folder fails this test and gives "/name".
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string fileNameOf(const Conventions& conventions, const std::string& path) {
    const std::size_t separator =
        findLastSeparator(conventions.codePage, path, separatorsOf(conventions));
    // A path ending in a separator gives an empty name.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

void appendFileUrl(std::string& out, const Conventions& conventions, std::string_view path) {
    if (conventions.style == PathStyle::Windows) {
        out += fileUrlPrefix;
        appendWithSlashes(out, conventions.codePage, path);
        return;
    }
    out += !path.empty() && path.front() == '/' ? std::string_view("file://") : fileUrlPrefix;
    out += path;
}

std::string fileUrl(const Conventions& conventions, const std::string& path) {
    std::string url;
    appendFileUrl(url, conventions, path);
    return url;
}

void appendLinkText(std::string& out, const Conventions& conventions, std::string_view path) {
    if (conventions.style == PathStyle::Windows) {
        appendWithSlashes(out, conventions.codePage, path);
        return;
    }
    out += path;
}

std::string linkText(const Conventions& conventions, const std::string& path) {
    std::string text;
    appendLinkText(text, conventions, path);
    return text;
}

std::string galleryUrl(const Conventions& conventions, const std::string& path) {
    if (conventions.style == PathStyle::Windows) {
        // Unlike fileUrl, the backslashes are kept.
        return std::string(fileUrlPrefix) + path;
    }
    return fileUrl(conventions, path);
}

std::string folderPart(const Conventions& conventions, const std::string& path) {
    const CodePage& codePage = conventions.codePage;
    const std::size_t separator = findLastSeparator(codePage, path, separatorsOf(conventions));
    if (separator == std::string::npos) {
        return {};
    }
    if (conventions.style == PathStyle::Posix) {
        // "/a" gives "/", "/a/b" gives "/a".
        return separator == 0 ? std::string("/") : path.substr(0, separator);
    }
    if (path[separator] == '\\' && separator > 0) {
        // lastCharStart finds where the character before the separator begins; a difference of one
        // means it is a single byte.
        const std::size_t before =
            codePage.lastCharStart(std::string_view(path).substr(0, separator));
        const bool followsSeparator =
            separator - before == 1 && (path[before] == '\\' || path[before] == ':');
        if (!followsSeparator) {
            return path.substr(0, separator);
        }
    }
    return path.substr(0, separator + 1);
}

std::string applicationFolder(const Conventions& conventions, const std::string& executablePath) {
    return folderPart(conventions, executablePath);
}

std::string trimBlanks(const std::string& text) {
    // Every control byte counts as blank; bytes of 0x80 and up never do, the comparison being
    // unsigned.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    // Stopping at begin turns an all-blank text into an empty string.
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

} // namespace qorvel
