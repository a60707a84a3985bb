#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// Lines of a text: split at CR LF, lone CR and lone LF; the text ends at the first NUL;
// a final break adds no empty line.
std::vector<std::string> splitLines(std::string_view bytes);
// The same lines as views into bytes, for files too large to copy line by line.
std::vector<std::string_view> splitLineViews(std::string_view bytes);

// The whole file; a file that cannot be opened, or is no regular file (a pipe, a socket, a device,
// a folder), raises "ファイル %s は開けません" without waiting.
std::string readFileBytes(const std::string& path);
std::vector<std::string> readLines(const std::string& path);

// Replaces the file's content durably: the bytes go to a temporary file beside it, created
// private, given the replaced file's owner and group, extended attributes (ACLs among them) and
// mode, synced to disk and then renamed over the file, and the folder is synced, so that a power
// cut leaves either the old file or the whole new one. A file with several hard links, or one
// whose folder takes no new file or whose owner or attributes this process cannot give a new
// file, is written in place behind a synced backup instead (see InPlaceWrite.h). A failure leaves
// the old content whole and no temporary file: "ファイル %s を作成できません" when the file cannot
// be made, "ストリームへの書き込みエラー" when writing or syncing fails (naming the backup when the
// old content is left only there). A symbolic link stays a link and its target is replaced. A
// target that is not a regular file (a device, a pipe) is written in place; a pipe that no one
// reads gives the create error at once.
void writeFileBytes(const std::string& path, std::string_view bytes);
// Every line followed by CR LF; no lines give 0 bytes.
void writeLines(const std::string& path, const std::vector<std::string>& lines);

} // namespace qorvel
