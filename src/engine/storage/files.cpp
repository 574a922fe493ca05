#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr char folderName[] = "hollow-pine";
constexpr char lockName[] = "hollowpine.lock";
constexpr std::string_view temporarySuffix = ".tmp";

fs::path UserDataFolder() {
    // XDG has a relative path ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / folderName;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share" / folderName;
}

struct Storage : Object {
    Storage() : folder(Runtime::Current().options().dataDir) {
        if (folder.empty()) folder = UserDataFolder();
        std::error_code ignored;  // The first write reports it.
        fs::create_directories(folder, ignored);
        TakeFolder();
    }

    ~Storage() override { LetGo(); }

    /// Two runs on one folder would each write over what the other stored. The folder itself is locked, which works
    /// whatever its lock file has become (a folder, a file of the user who once ran the game with sudo); the file
    /// serves where a folder cannot be locked, as on network file systems. The kernel lets go of the locks however a
    /// run ends, so a killed one leaves nothing in the way.
    void TakeFolder() {
        std::error_code cause;
        for (const auto& [path, flags] :
             {std::pair{folder, O_RDONLY | O_DIRECTORY}, std::pair{folder / lockName, O_RDWR | O_CREAT}}) {
            const int taken = Lock(path, flags);
            if (taken >= 0) {
                locks.push_back(taken);
            } else if (errno == EWOULDBLOCK) {
                inUse = true;
                LetGo();
                return;
            } else {
                cause = {errno, std::generic_category()};
            }
        }
        if (locks.empty()) {
            // So it is in a folder that could not be made, which the first write then reports.
            unguarded = cause;
        } else {
            RemoveStaleTemporaries();
        }
    }

    /// The descriptor, locked; or -1, with errno EWOULDBLOCK when another run holds the lock.
    static int Lock(const fs::path& path, int flags) {
        const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
        if (descriptor < 0) return -1;
        while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            const int cause = errno;
            ::close(descriptor);
            errno = cause;
            return -1;
        }
        return descriptor;
    }

    void LetGo() {
        for (const int descriptor : locks) ::close(descriptor);
        locks.clear();
    }

    /// Only the run that holds the folder writes in it, so any temporary file found now was left by a run that died.
    void RemoveStaleTemporaries() const {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().filename().string().ends_with(temporarySuffix) && entry.is_regular_file(error)) {
                fs::remove(entry.path(), error);
            }
        }
    }

    fs::path folder;
    std::vector<int> locks;
    bool inUse = false;
    /// Why neither lock could be taken. Another run could then write unseen, so this one writes nothing.
    std::error_code unguarded;
    std::set<fs::path> untouchable;
    bool failureReported = false;
    std::mutex writing;
};

/// Always false, for the caller to return.
bool ReportFailure(const fs::path& folder, std::string_view reason) {
    if (!std::exchange(Runtime::Get<Storage>().failureReported, true)) {
        Log::Warning("Cannot write to {} ({}). You can play on, but progress and settings may not be kept.",
                     folder.string(), reason);
    }
    return false;
}

bool ReportFailure(const fs::path& path, std::error_code error) {
    return ReportFailure(path.parent_path(), error.message());
}

/// A run that found the folder held by another writes nothing in it, and says nothing: the game refuses to start.
bool MayWrite() {
    const Storage& storage = Runtime::Get<Storage>();
    if (storage.unguarded) {
        return ReportFailure(storage.folder, fmt::format("{}: {}", lockName, storage.unguarded.message()));
    }
    return !storage.inUse;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

class Descriptor {
public:
    Descriptor(const fs::path& path, int flags, mode_t mode = 0) : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    explicit operator bool() const { return fd_ >= 0; }
    bool Sync() const { return ::fsync(fd_) == 0; }

    bool Write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno != EINTR) return false;
            if (written > 0) bytes.remove_prefix(written);
        }
        return true;
    }

    std::optional<std::string> ReadAll() const {
        std::string bytes;
        char block[1 << 14];
        while (const ssize_t count = ::read(fd_, block, sizeof block)) {
            if (count < 0 && errno != EINTR) return std::nullopt;
            if (count > 0) bytes.append(block, count);
        }
        return bytes;
    }

private:
    int fd_;
};

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    return path += suffix;
}

}  // namespace

const fs::path& DataFolder() {
    return Runtime::Get<Storage>().folder;
}

bool DataFolderInUse() {
    return Runtime::Get<Storage>().inUse;
}

bool Files::Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<std::string> Files::Read(const fs::path& path) {
    const Descriptor file(path, O_RDONLY);
    return file ? file.ReadAll() : std::nullopt;
}

fs::path Files::Temporary(const fs::path& path) {
    return fs::path(path) += fmt::format(".{}{}", ::getpid(), temporarySuffix);
}

bool Files::Replace(const fs::path& path, std::string_view contents, Access access) {
    Storage& storage = Runtime::Get<Storage>();
    if (!MayWrite() || storage.untouchable.contains(path)) return false;

    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // Two threads writing one file would share its temporary name.
    const std::scoped_lock oneAtATime(storage.writing);
    const fs::path temporary = Temporary(path);
    // One left by a process that had this number before might have wider permissions than this file may.
    fs::remove(temporary, error);

    const Descriptor file(temporary, O_WRONLY | O_CREAT | O_EXCL, access == Access::OwnerOnly ? 0600 : 0666);
    if (!file || !file.Write(contents) || !file.Sync() || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::error_code cause = LastError();
        // Only when it is this write's own: the name may be taken by something else.
        if (file) fs::remove(temporary, error);
        return ReportFailure(path, cause);
    }
    if (const Descriptor folder(path.parent_path(), O_RDONLY | O_DIRECTORY); folder) folder.Sync();
    return true;
}

bool Files::SetAside(const fs::path& path, std::string_view reason) {
    if (!MayWrite()) return false;
    fs::path aside = WithSuffix(path, ".damaged");
    for (int number = 2; Exists(aside); ++number) aside = WithSuffix(path, fmt::format(".damaged{}", number));

    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Runtime::Get<Storage>().untouchable.insert(path);
        return ReportFailure(path, error);
    }
    Log::Warning("{} could not be read ({}); it has been kept as {}.", path.string(), reason,
                 aside.filename().string());
    return true;
}

bool Files::Remove(const fs::path& path) {
    if (!MayWrite()) return false;
    std::error_code error;
    fs::remove(path, error);
    return !error || ReportFailure(path, error);
}

bool Files::AppendLine(const fs::path& path, std::string_view line, std::uintmax_t maxBytes) {
    if (!MayWrite()) return false;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size + line.size() + 1 > maxBytes) {
        fs::rename(path, WithSuffix(path, ".old"), error);
        if (error) return ReportFailure(path, error);
    }
    const Descriptor file(path, O_WRONLY | O_CREAT | O_APPEND, 0666);
    return (file && file.Write(std::string(line) + '\n')) || ReportFailure(path, LastError());
}

}  // namespace Engine
