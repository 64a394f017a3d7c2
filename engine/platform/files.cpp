/*
 * Reads, probes and replaces whole files through POSIX calls, reporting failures as a bool or
 * state plus optional text. ReadAllBytes and ProbeFile share OpenRegularFile, which turns away
 * folders, fifos and devices. WriteFileDurable chains the writing steps in a fixed order: write
 * and sync a temporary file, rename it over the target, then sync the parent folder so that the
 * new name is kept as well.
 */
#include "engine/platform/files.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web_page.h"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ng::platform {
namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " " + path + ": " + std::strerror(err);
    return false;
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the result can be opened as a
// folder.
std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

namespace {

// Opens a regular file for reading without ever blocking on a fifo or a device; -1 with errno set.
int OpenRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // EINVAL stands for "not a regular file" here, and FailOpen words its message from it.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was needed just for the open; reads then behave as usual.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The message for a failed OpenRegularFile.
bool FailOpen(std::string* error, const std::string& path, int err) {
    if (err == EINVAL) {
        if (error) *error = "cannot read " + path + ": not a regular file";
        return false;
    }
    return Fail(error, err == EISDIR ? "cannot read" : "cannot open", path, err);
}

}  // namespace

bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error, size_t maxBytes) {
    out.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0) return FailOpen(error, path, errno);
    uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            return Fail(error, "cannot read", path, err);
        }
        if (n == 0) break;
        // Counted from the bytes really read, so a file that grows meanwhile is still bounded.
        // Exactly maxBytes is accepted; one byte more fails and leaves out empty.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            if (error)
                *error = "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

FileState ProbeFile(const std::string& path, std::string* error) {
    struct stat info {};
    // lstat looks at a link itself. Errors other than ENOENT fall through to the open below, which
    // supplies the message, so a file that may exist is not reported as Missing.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return FileState::Missing;
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return FileState::Missing;  // a dangling link: nothing to keep
        FailOpen(error, path, err);
        return FileState::Unreadable;
    }
    ::close(fd);
    return FileState::Readable;
}

bool WriteFileSynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    // A fresh file every time: whatever sat at the path (a fifo, a link) is neither opened nor followed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(error, "cannot replace", path, errno);
    // O_EXCL makes the open fail if something appeared at the path since the unlink.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return Fail(error, "cannot create", path, errno);
    size_t written = 0;
    int err = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from what was accepted.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as EIO, since retrying might never end.
        if (n <= 0) {
            err = n < 0 ? errno : EIO;  // a file-size limit gives EFBIG here (SIGXFSZ is ignored)
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // The file is closed even after an error, but the first error is the one reported.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return Fail(error, "cannot write", path, err);
    return true;
}

bool SyncParentFolder(const std::string& path, std::string* error) {
    const std::string folder = ParentFolder(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open folder", folder, errno);
    const bool ok = ::fsync(fd) == 0;
    // Taken before close can change it; it is used only when the sync failed.
    const int err = errno;
    ::close(fd);
    if (!ok) return Fail(error, "cannot sync folder", folder, err);
#ifdef __EMSCRIPTEN__
    web::PersistSaves();  // the page's files live in memory until copied to IndexedDB
#endif
    return true;
}

bool WriteFileDurable(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    // The data is synced before the rename, so after a crash the path should not name a file whose
    // bytes never reached the disk. If either step fails, the old file stays as it was.
    if (!WriteFileSynced(temp, bytes, error) || !Rename(temp, path, error)) {
        std::remove(temp.c_str());
        return false;
    }
    // On failure here the new content is already at path, though the result is false: false does
    // not mean the old file is still there.
    return SyncParentFolder(path, error);
}

bool Exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a dangling link counts as absent.
    return ::stat(path.c_str(), &info) == 0;
}

bool Remove(const std::string& path, std::string* error) {
    // A file that is already gone counts as deleted.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(error, "cannot delete", path, errno);
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    // An existing file at the target is replaced in one step, which the writers above depend on.
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    return Fail(error, "cannot rename " + from + " to", to, errno);
}

}  // namespace ng::platform
