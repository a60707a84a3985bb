/*
 * Test helpers that shape files into the kinds a user may own and read back what the user would
 * see of them. ImmutableFolder and the ACL builder change a file or folder, while identityOf,
 * inodeOf and extendedAttribute report its state. A test can compare a file's state before and
 * after a save. userFileKinds bundles each kind of change as a prepare function. A held
 * ImmutableFolder keeps its folder locked until it is destroyed.
 */
#include "support/FileAttributes.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace qorvel::testing {
namespace {

bool setImmutable(const std::string& path, bool on) {
    // O_DIRECTORY makes the open fail on anything but a folder, so this reports false for a plain
    // file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; other flags read back are written unchanged, so turning
        // it off restores the folder's earlier flags.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// One entry of the kernel's ACL attribute format: tag, permissions, id, little-endian.
void appendEntry(std::string& bytes, std::uint16_t tag, std::uint16_t permissions,
                 std::uint32_t id) {
    // Low byte first: 4242 (0x1092) with size 4 gives 0x92, 0x10, 0x00, 0x00.
    auto append = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    append(tag, 2);
    append(permissions, 2);
    append(id, 4);
}

} // namespace

ImmutableFolder::ImmutableFolder(std::string path) : path_(std::move(path)) {
    // The destructor clears the flag only when this call set it, so a failed lock never touches
    // the folder later.
    active_ = setImmutable(path_, true);
}

ImmutableFolder::~ImmutableFolder() {
    if (active_) {
        setImmutable(path_, false);
    }
}

std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name) {
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) {
        return std::nullopt;
    }
    std::string value(static_cast<std::size_t>(size), '\0');
    // The attribute may change between the two calls; a shorter value is trimmed by the resize,
    // and a longer one makes this call fail, giving none.
    const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(got));
    return value;
}

bool setExtendedAttribute(const std::string& path, const std::string& name,
                          const std::string& value) {
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

const char* const accessAclName = "system.posix_acl_access";

std::string accessAclLettingRead(unsigned reader) {
    constexpr std::uint32_t undefinedId = 0xFFFFFFFF;
    constexpr std::uint16_t read = 4, write = 2;
    std::string bytes;
    // A 4-byte header followed by five 8-byte entries makes the value 44 bytes long.
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(i == 0 ? 2 : 0); // format version 2
    }
    appendEntry(bytes, 0x01, read | write, undefinedId); // the owner
    appendEntry(bytes, 0x02, read, reader);              // the named user
    appendEntry(bytes, 0x04, read, undefinedId);         // the owning group
    appendEntry(bytes, 0x10, read, undefinedId);         // the mask
    appendEntry(bytes, 0x20, 0, undefinedId);            // others
    return bytes;
}

// Values are shown only by size, and std::dec puts the stream back to decimal for the owner and
// link counts.
void PrintTo(const FileIdentity& identity, std::ostream* out) {
    *out << "mode " << std::oct << identity.mode << std::dec << ", owner " << identity.owner << ":"
         << identity.group << ", " << identity.links << " links, attributes {";
    for (const auto& [name, value] : identity.attributes) {
        *out << " " << name << " (" << value.size() << " bytes)";
    }
    *out << " }";
}

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    FileIdentity identity{info.st_nlink, info.st_mode, info.st_uid, info.st_gid, {}};
    std::string names(65536, '\0');
    // listxattr fills the buffer with names, each ending in NUL. A failure or a file with no
    // attributes leaves the buffer empty, so the loop below does not run.
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    names.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    for (std::size_t start = 0; start < names.size();) {
        const std::string name = names.c_str() + start;
        start += name.size() + 1;
        // An attribute whose value cannot be read is kept with an empty value, so its name still
        // counts when identities are compared.
        identity.attributes.emplace_back(name, extendedAttribute(path, name).value_or(""));
    }
    // Sorting makes the comparison independent of the order in which the file system lists the
    // names.
    std::sort(identity.attributes.begin(), identity.attributes.end());
    return identity;
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

std::string secondLinkOf(const std::string& path) {
    // The second name sits in the same folder as the file.
    return (std::filesystem::path(path).parent_path() / "second name").string();
}

const std::vector<UserFileKind>& userFileKinds() {
    using Held = std::unique_ptr<ImmutableFolder>;
    // The vector is built on the first call and shared by every later call.
    static const std::vector<UserFileKind> kinds = {
        {"extended attribute and ACL",
         [](const std::string& path, Held&) {
             // Both attributes must be stored; a file system that keeps neither attribute makes
             // this kind report false.
             return setExtendedAttribute(path, "user.note", "kept") &&
                    setExtendedAttribute(path, accessAclName, accessAclLettingRead(4242));
         },
         false},
        {"owned by another user",
         [](const std::string& path, Held&) {
             // The mode again after the owner, whose change may clear bits.
             return ::geteuid() == 0 && ::chown(path.c_str(), 12345, 12346) == 0 &&
                    ::chmod(path.c_str(), 0640) == 0;
         },
         false},
        {"hard-linked",
         [](const std::string& path, Held&) {
             // After the link, the file has two names and a link count of 2, so only a write in
             // place keeps both names on the same content.
             return ::link(path.c_str(), secondLinkOf(path).c_str()) == 0;
         },
         true},
        {"in a folder that takes no new file",
         [](const std::string& path, Held& held) {
             // `held` takes ownership, so the folder stays immutable until the caller resets or
             // destroys it.
             held = std::make_unique<ImmutableFolder>(
                 std::filesystem::path(path).parent_path().string());
             return held->active();
         },
         true, true},
    };
    return kinds;
}

} // namespace qorvel::testing
