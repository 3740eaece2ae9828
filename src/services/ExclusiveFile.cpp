/*
 * Creates files only where nothing exists yet, and replaces a file's contents by way of a
 * temporary neighbour. Replace opens a fresh name, writes and flushes all the bytes, closes the
 * file and only then renames it over the target; a failure before the rename leaves the target
 * untouched.
 */
#include "services/ExclusiveFile.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbside {
namespace {

// O_EXCL with O_CREAT makes the check and the creation one step, so nothing can slip in between.
// O_CLOEXEC keeps the descriptor from programs the game starts.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

int CreateNew(const std::filesystem::path& path) {
    return open(path.c_str(), kCreateFlags, 0644);
}

bool WriteAll(int descriptor, std::string_view bytes) {
    // A single write may take only part of the bytes, so the rest is offered again. A signal's
    // interruption is retried; a write of nothing counts as failure, or the loop might never end.
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A name for a new file beside the target that no other write of this or another game uses.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = target;
    // Staying in the target's folder keeps the later rename within one file system, where it is
    // atomic.
    name += ".new-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    return name;
}

} // namespace

bool ExclusiveFile::CreateEmpty(const std::filesystem::path& path, std::string& error) {
    const int descriptor = CreateNew(path);
    if (descriptor < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    close(descriptor);
    return true;
}

bool ExclusiveFile::Replace(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    std::filesystem::path temporary;
    int descriptor = -1;
    // A name already taken (left by a game that was killed, or planted) is passed over.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = TemporaryBeside(target);
        descriptor = CreateNew(temporary);
        // Only a taken name is worth another try; a missing folder or a full disk would fail under
        // the next name too.
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        error = "cannot create " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    // The flush comes before the rename, or a power cut could leave the target's name on contents
    // that never reached the disk.
    const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    // Kept now because close may overwrite errno.
    const int writeError = errno;
    const bool closed = close(descriptor) == 0;
    if (!written || !closed) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(written ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        error =
            "cannot rename " + temporary.string() + " to " + target.string() + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace kerbside
