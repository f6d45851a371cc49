// The desktop's settings files: plain files in one folder, read afresh for every value and
// replaced atomically on every write.
#include "settings/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

namespace {

// Far beyond any settings file; a bigger one is treated as unreadable rather than exhaust
// memory, and is then never rewritten.
constexpr off_t kMaxFileBytes = off_t{64} * 1024 * 1024;
constexpr int kMaxLinkHops = 32;
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;
// Room kept beyond a file's text when it is read, so that storing a value changes the text in
// place instead of copying the whole of it into a larger buffer.
constexpr std::size_t kEditSlackBytes = 4096;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Temporary files of a rewrite are named "." + file name + this mark + six random characters.
// The mark is this program's own, so a later run can tell its leftovers from another program's.
constexpr std::string_view kTempMark = ".rillowen-";
constexpr std::size_t kTempRandomChars = 6;
constexpr int kTempNameTries = 100;

// Only a plain name in the configured folder; anything that could lead elsewhere is refused.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::string FolderOrCurrent(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

std::string DirName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a rewrite keeps of the file it replaces.
struct OldFile {
    bool exists = false;
    mode_t mode = kNewFileMode;
    uid_t owner = 0;
    gid_t group = 0;
};

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads a whole regular file. "Missing" is kept apart from "failed": only a missing file may be
// created afresh, while one that cannot be read must not be overwritten.
SettingsText ReadWholeFile(const std::string& path) {
    SettingsText content{SettingsText::State::Unreadable, {}};
    // O_NONBLOCK so that a FIFO put in the file's place cannot hang the game.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) content.state = SettingsText::State::Missing;
        return content;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        close(fd);
        return content;
    }
    // The text is read straight into its one buffer, sized from the file with some room to
    // spare; a file that grows while it is read still stops at the limit.
    std::string& text = content.text;
    text.reserve(static_cast<std::size_t>(info.st_size) + kEditSlackBytes);
    // One byte more than the file holds, so that the end shows without a larger buffer.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) text.resize(filled + kReadChunkBytes);
        const ssize_t got = read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            text.clear();
            return content;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled > static_cast<std::size_t>(kMaxFileBytes)) {
            close(fd);
            std::string().swap(text);
            return content;
        }
    }
    close(fd);
    text.resize(filled);
    content.state = SettingsText::State::Present;
    return content;
}

// The file a rewrite will replace: missing, or a regular file whose mode and owner the new one
// takes; nothing when it is something else or cannot be looked at.
std::optional<OldFile> LookAtOldFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return OldFile{};
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return OldFile{true, info.st_mode & 0777, info.st_uid, info.st_gid};
}

// mkdir -p; folders made here are private to the user.
bool MakeFolders(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos < folder.size() && folder[pos] != '/') continue;
        const std::string prefix = folder.substr(0, pos);
        if (prefix.back() == '/') continue;
        if (mkdir(prefix.c_str(), kNewFolderMode) != 0 && errno != EEXIST) return false;
    }
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> ReadLink(const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t got = readlink(path.c_str(), buffer.data(), buffer.size());
        if (got < 0) return std::nullopt;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(got));
        }
        if (buffer.size() >= 64 * 1024) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

// Follows symbolic links so that a rename replaces the file a link points to and the link
// itself stays (users keep settings files in synced folders that way). A dangling link yields
// the path it names, so the file is created there.
std::optional<std::string> ResolveLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return path;
        const std::optional<std::string> target = ReadLink(path);
        if (!target || target->empty()) return std::nullopt;
        path = target->front() == '/' ? *target : DirName(path) + "/" + *target;
    }
    return std::nullopt;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string RandomTempSuffix() {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTempRandomChars] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Only the uniqueness of the name matters here, and linking refuses an existing name.
        static unsigned counter = 0;
        const auto mix = static_cast<unsigned>(getpid()) * 2654435761u ^
                         static_cast<unsigned>(time(nullptr)) ^ ++counter * 40503u;
        for (std::size_t i = 0; i < kTempRandomChars; ++i) {
            bytes[i] = static_cast<unsigned char>(mix >> (i * 5));
        }
    }
    std::string suffix;
    for (const unsigned char byte : bytes) suffix += kLetters[byte % kLetters.size()];
    return suffix;
}

std::string TempPrefix(const std::string& target) {
    return DirName(target) + "/." + BaseName(target) + std::string(kTempMark);
}

bool IsOurTempName(std::string_view name, std::string_view fileName) {
    const std::size_t prefixSize = 1 + fileName.size() + kTempMark.size();
    if (name.size() != prefixSize + kTempRandomChars) return false;
    if (name[0] != '.' || name.substr(1, fileName.size()) != fileName) return false;
    if (name.substr(1 + fileName.size(), kTempMark.size()) != kTempMark) return false;
    for (const char c : name.substr(prefixSize)) {
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives the new file the old one's mode (and, for a privileged user, its owner), then its text,
// safely on the disk.
bool FillTemp(int fd, const std::string& text, const OldFile& old) {
    bool ok = true;
    if (old.exists) {
        // Only possible for a privileged user; otherwise the file becomes ours, as any rewrite
        // would make it.
        if (old.owner != geteuid() || old.group != getegid()) {
            const int ignored = fchown(fd, old.owner, old.group);
            static_cast<void>(ignored);
        }
        ok = fchmod(fd, old.mode) == 0;
    } else {
        ok = fchmod(fd, kNewFileMode) == 0;
    }
    return ok && WriteAll(fd, text) && fsync(fd) == 0;
}

enum class Outcome { kDone, kFailed, kUnsupported };

// The new text goes into a file without a name, which a crash or a kill simply frees; it gets a
// temporary name only for the moment between linking it in and renaming it over the target.
Outcome ReplaceThroughUnnamedFile(const std::string& target, const std::string& text,
                                  const OldFile& old) {
    const std::string folder = DirName(target);
    int fd;
    do {
        fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Full disk or no inodes: the named way would fail the same.
        if (errno == ENOSPC || errno == EDQUOT || errno == EACCES || errno == EROFS) {
            return Outcome::kFailed;
        }
        return Outcome::kUnsupported;
    }
    // Held until the end, so that a sweep by another copy of the program never takes the
    // linked name for a leftover.
    flock(fd, LOCK_EX);
    if (!FillTemp(fd, text, old)) {
        close(fd);
        return Outcome::kFailed;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        const std::string name = prefix + RandomTempSuffix();
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            const Outcome outcome = errno == ENOENT || errno == EPERM || errno == EXDEV
                                        ? Outcome::kUnsupported  // no /proc, or linking refused
                                        : Outcome::kFailed;
            close(fd);
            return outcome;
        }
        const bool renamed = rename(name.c_str(), target.c_str()) == 0;
        if (!renamed) unlink(name.c_str());
        close(fd);
        return renamed ? Outcome::kDone : Outcome::kFailed;
    }
    close(fd);
    return Outcome::kFailed;
}

// The classic way, for file systems without unnamed files: a named temporary file, locked while
// it is written so that a sweep can tell a live write from a killed one.
bool ReplaceThroughNamedFile(const std::string& target, const std::string& text,
                             const OldFile& old) {
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        std::string name = prefix + "XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) return false;
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        struct stat mine {};
        struct stat named {};
        // A sweep may have caught the file between its creation and the lock; then it is gone
        // (or going), and a fresh name is taken.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &mine) != 0 ||
            lstat(name.c_str(), &named) != 0 || !SameFile(mine, named)) {
            close(fd);
            continue;
        }
        bool ok = FillTemp(fd, text, old);
        ok = ok && rename(name.c_str(), target.c_str()) == 0;
        if (!ok) unlink(name.c_str());
        close(fd);
        return ok;
    }
    return false;
}

// Writes the new text beside the target and renames it over, so that a crash or a full disk
// never leaves a half-written file for this or another program to read.
bool ReplaceFile(const std::string& target, const std::string& text, const OldFile& old) {
    Outcome outcome = ReplaceThroughUnnamedFile(target, text, old);
    if (outcome == Outcome::kUnsupported) {
        outcome = ReplaceThroughNamedFile(target, text, old) ? Outcome::kDone : Outcome::kFailed;
    }
    if (outcome != Outcome::kDone) return false;
    SyncFolder(DirName(target));
    return true;
}

// Removes what a killed rewrite of `fileName` left in `folder`: only files with this program's
// temporary names, owned by the user, and not locked by a write still going on.
void SweepTemporaries(const std::string& folder, const std::string& fileName) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (IsOurTempName(entry->d_name, fileName)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const int fd =
            OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
            SameFile(opened, named)) {
            unlink(path.c_str());
        }
        close(fd);
    }
}

}  // namespace

FolderFiles::FolderFiles(std::string folder) : folder_(std::move(folder)) {}

SettingsText FolderFiles::read(const std::string& fileName) const {
    if (!IsPlainFileName(fileName)) return {SettingsText::State::Unreadable, {}};
    return ReadWholeFile(FolderOrCurrent(folder_) + "/" + fileName);
}

SettingsText FolderFiles::readForChange(const std::string& fileName) {
    if (!IsPlainFileName(fileName)) return {SettingsText::State::Unreadable, {}};
    const std::optional<std::string> target =
        ResolveLinks(FolderOrCurrent(folder_) + "/" + fileName);
    if (!target) return {SettingsText::State::Unreadable, {}};
    // Once a run, before its first write there: a run killed mid-write may have left its
    // temporary file behind.
    if (swept_.insert(*target).second) SweepTemporaries(DirName(*target), BaseName(*target));
    return ReadWholeFile(*target);
}

bool FolderFiles::replace(const std::string& fileName, const std::string& text) {
    if (!IsPlainFileName(fileName)) return false;
    const std::string folder = FolderOrCurrent(folder_);
    const std::optional<std::string> target = ResolveLinks(folder + "/" + fileName);
    if (!target) return false;
    const std::optional<OldFile> old = LookAtOldFile(*target);
    if (!old) return false;
    // A file the user has marked read-only stays as it is, as the classic service leaves it.
    if (old->exists && (old->mode & S_IWUSR) == 0) return false;
    if (!MakeFolders(folder)) return false;
    return ReplaceFile(*target, text, *old);
}

std::string UserConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
    return ".";
}

}  // namespace rw
