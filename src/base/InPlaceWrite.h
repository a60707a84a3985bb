#pragma once

// Writing over a file in place, for when replacing it by another file would change what the user
// has: it has several hard links, or its folder takes no new file.

#include <filesystem>
#include <string>
#include <string_view>

namespace qorvel {

// Where a backup goes when the file's own folder takes none: $TMPDIR, else /var/tmp, which
// survives a restart.
std::filesystem::path backupFolderElsewhere();

// Writes the bytes over the regular file `target` (the name the user gave is `path`, for the
// messages), keeping the file itself: its links, owner, mode and attributes. First its old
// content is copied to a backup beside it (or, when its folder takes no new file, in
// backupFolderElsewhere()), synced; once the new content is synced the backup is removed.
// - The file cannot be opened for reading and writing, or no backup can be made: "ファイル %s を
//   作成できません", the file untouched.
// - Writing or syncing fails: the old content is written back; when that succeeds the backup is
//   removed and "ストリームへの書き込みエラー" is raised, otherwise the backup is kept and the
//   message names it.
void writeInPlaceBehindBackup(const std::string& path, const std::filesystem::path& target,
                              std::string_view bytes);

} // namespace qorvel
