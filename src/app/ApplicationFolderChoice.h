#pragma once

#include <string>

namespace qorvel {

// Where the program's own files (help page, settings, patterns, working list, scratch picture)
// live. A portable copy keeps them beside its executable; an installed program, whose folders
// the user may not write, keeps them in a per-user folder seeded from the installed data.

// What the choice depends on, gathered once at start.
struct ApplicationFolderFacts {
    std::string executableFolder;
    bool executableFolderWritable = false;
    std::string xdgDataHome; // "" when the variable is unset
    std::string home;
};

// The facts of this process: the executable's folder and whether this user may write in it,
// $XDG_DATA_HOME, and $HOME (the password entry's home folder when HOME is unset or empty).
ApplicationFolderFacts hostApplicationFolderFacts(const std::string& executablePath);

// The data folder an installation lays out beside its bin/: the executable folder's parent
// followed by "share/qorvel", so that an unpacked package works from any root.
std::string installedDataFolder(const std::string& executableFolder);

// "$XDG_DATA_HOME/qorvel"; "$HOME/.local/share/qorvel" when the variable is unset, empty or not
// an absolute path (such a value is to be ignored).
std::string perUserApplicationFolder(const ApplicationFolderFacts& facts);

// The executable folder when it is writable and is not part of an installation (no installed
// data folder beside it). Otherwise the per-user folder: made when missing, and each of
// pattern.txt, qorvel.i2 and readme.html that it lacks is copied from the installed data folder
// (from the executable folder for a read-only portable copy). The user's pattern.txt and
// qorvel.i2 are never replaced; readme.html, the program's help page, is replaced whenever its
// content differs from the installed one (after an upgrade). Never fails: a folder that cannot
// be made or a file that cannot be copied shows later, when the window reads the pattern file
// from the returned folder.
std::string chooseApplicationFolder(const ApplicationFolderFacts& facts);

} // namespace qorvel
