#pragma once

// Making the files a user may own: folders that take no new file, extended attributes, ACLs.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace qorvel::testing {

// Marks a folder immutable (as chattr +i does) for its lifetime: no name in it can be made,
// removed or renamed, while the files in it stay writable. Even root is held by it, which a
// folder's mode cannot do. Needs a file system that keeps the flag and the privilege to set it;
// active() says whether it took.
class ImmutableFolder {
public:
    explicit ImmutableFolder(std::string path);
    ~ImmutableFolder();
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool active() const { return active_; }

private:
    std::string path_;
    bool active_ = false;
};

// The value of the file's extended attribute; none when it has no such attribute.
std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name);
// False when the file system keeps no such attribute.
bool setExtendedAttribute(const std::string& path, const std::string& name,
                          const std::string& value);

// The name and value of an access ACL that lets the user `reader` read the file (as
// "setfacl -m u:reader:r" would add to a file of mode 0640).
extern const char* const accessAclName;
std::string accessAclLettingRead(unsigned reader);

// What the user sees of a file besides its bytes and its inode.
struct FileIdentity {
    nlink_t links = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // Every extended attribute, sorted by name.
    std::vector<std::pair<std::string, std::string>> attributes;
    bool operator==(const FileIdentity&) const = default;
};
// Shows a FileIdentity in a failure: mode in octal, owner, links, attribute names.
void PrintTo(const FileIdentity& identity, std::ostream* out);
FileIdentity identityOf(const std::string& path);
ino_t inodeOf(const std::string& path);

// A file of the user's that the program may save over, unlike one the program made itself.
struct UserFileKind {
    const char* name;
    // Makes the file at the path (already holding its old content, mode 0640) into this kind;
    // false when this system cannot. A folder made immutable stays so while `held` lives.
    std::function<bool(const std::string& path, std::unique_ptr<ImmutableFolder>& held)> prepare;
    // A rename cannot keep it, so it is written in place (it keeps its inode).
    bool writtenInPlace;
    bool folderTakesNoNewFile = false;
};
// An extended attribute and an ACL; another owner (when run as root); a second hard link,
// named secondLinkOf(path); a folder that takes no new file.
const std::vector<UserFileKind>& userFileKinds();
std::string secondLinkOf(const std::string& path);

} // namespace qorvel::testing
