// The settings file on disk: read afresh for every value, replaced atomically on every write.
#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/ini.h"

namespace rw {

namespace {

// The caller's buffer of the classic routine held 128 characters, the last one the terminator.
constexpr std::size_t kMaxValueChars = 127;
// Far beyond any settings file; a bigger one is treated as unreadable rather than exhaust
// memory, and is then never rewritten.
constexpr off_t kMaxFileBytes = off_t{64} * 1024 * 1024;
constexpr int kMaxLinkHops = 32;
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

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

enum class FileState { kRead, kMissing, kFailed };

struct FileContent {
    FileState state = FileState::kFailed;
    std::string text;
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
FileContent ReadWholeFile(const std::string& path) {
    FileContent content;
    // O_NONBLOCK so that a FIFO put in the file's place cannot hang the game.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        content.state = errno == ENOENT ? FileState::kMissing : FileState::kFailed;
        return content;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        close(fd);
        return content;
    }
    content.mode = info.st_mode & 0777;
    content.owner = info.st_uid;
    content.group = info.st_gid;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return content;
        }
        if (got == 0) break;
        content.text.append(buffer.data(), static_cast<std::size_t>(got));
        // The file may grow while it is read; the limit still holds.
        if (content.text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
            close(fd);
            content.text.clear();
            return content;
        }
    }
    close(fd);
    content.state = FileState::kRead;
    return content;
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

// Writes the new text beside the target and renames it over, so that a crash or a full disk
// never leaves a half-written file for this or another program to read.
bool ReplaceFile(const std::string& target, const std::string& text, const FileContent& old) {
    const std::string pattern = DirName(target) + "/." + BaseName(target) + ".XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    const int fd = mkstemp(tempName.data());
    if (fd < 0) return false;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    const std::string tempPath(tempName.data());

    bool ok = true;
    if (old.state == FileState::kRead) {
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
    ok = ok && WriteAll(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(DirName(target));
    return true;
}

}  // namespace

IniStore::IniStore(std::string folder) : folder_(std::move(folder)) {}

std::string IniStore::ReadIni(const std::string& fileName, const std::string& section,
                              const std::string& key) const {
    try {
        if (!IsPlainFileName(fileName)) return {};
        const FileContent content = ReadWholeFile(FolderOrCurrent(folder_) + "/" + fileName);
        if (content.state != FileState::kRead) return {};
        const std::optional<std::string> value = IniDocument(content.text).Get(section, key);
        return value ? FirstCharacters(*value, kMaxValueChars) : std::string();
    } catch (...) {
        // Settings failures are silent: a value that cannot be read is a missing value.
        return {};
    }
}

void IniStore::WriteIni(const std::string& fileName, const std::string& section,
                        const std::string& key, const std::string& value) {
    try {
        if (!IsPlainFileName(fileName)) return;
        const std::string folder = FolderOrCurrent(folder_);
        const std::optional<std::string> target = ResolveLinks(folder + "/" + fileName);
        if (!target) return;
        const FileContent old = ReadWholeFile(*target);
        if (old.state == FileState::kFailed) return;
        // A file the user has marked read-only stays as it is, as the classic service leaves it.
        if (old.state == FileState::kRead && (old.mode & S_IWUSR) == 0) return;
        IniDocument document(old.text);
        if (!document.Set(section, key, value)) return;
        const std::string text = document.Text();
        if (old.state == FileState::kRead && text == old.text) return;
        if (!MakeFolders(folder)) return;
        ReplaceFile(*target, text, old);
    } catch (...) {
        // A failed write is silent and leaves the old file.
    }
}

std::string UserConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
    return ".";
}

}  // namespace rw
