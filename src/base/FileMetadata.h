#pragma once

// What makes a replaced file the same file for its user, beyond its bytes.

#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace qorvel {

// The extended attributes of a file (its ACLs among them: "system.posix_acl_access"), name and
// value, in the order the file system lists them. None where the file system keeps none.
using ExtendedAttributes = std::vector<std::pair<std::string, std::string>>;
// False when they cannot be read.
bool readExtendedAttributes(const std::string& path, ExtendedAttributes& attributes);

// Gives `to`, a fresh file that is to take the place of `from` (whose status is `fromInfo`),
// what the user sees of `from`: its owner and group, its extended attributes and no others, and
// its mode. The owner goes first because a change of owner clears the set-ID bits and file
// capabilities. False when any of it cannot be given (another owner without the privilege, an
// attribute this process may not set).
bool copyFileMetadata(const std::string& from, const struct stat& fromInfo, int to);

// The mode a file created with 0666 gets under the process's umask.
mode_t newFileMode();

} // namespace qorvel
