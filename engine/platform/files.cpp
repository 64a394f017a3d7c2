#include "engine/platform/files.h"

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

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Fail(error, "cannot open", path, errno);
    struct stat info {};
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return Fail(error, "cannot read", path, EISDIR);
    }
    uint8_t buffer[16384];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        out.insert(out.end(), buffer, buffer + n);
        if (n < sizeof buffer) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int err = errno;
    std::fclose(file);
    if (failed) {
        out.clear();
        return Fail(error, "cannot read", path, err);
    }
    return true;
}

bool WriteFileSynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Fail(error, "cannot create", path, errno);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int err = ok ? 0 : errno;
    if (ok && std::fflush(file) != 0) ok = false, err = errno;
    if (ok && ::fsync(::fileno(file)) != 0) ok = false, err = errno;
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (!ok) return Fail(error, "cannot write", path, err);
    return true;
}

bool SyncParentFolder(const std::string& path, std::string* error) {
    const std::string folder = ParentFolder(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open folder", folder, errno);
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok) return Fail(error, "cannot sync folder", folder, err);
    return true;
}

bool WriteFileDurable(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    if (!WriteFileSynced(temp, bytes, error) || !Rename(temp, path, error)) {
        std::remove(temp.c_str());
        return false;
    }
    return SyncParentFolder(path, error);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool Remove(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(error, "cannot delete", path, errno);
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    return Fail(error, "cannot rename " + from + " to", to, errno);
}

}  // namespace ng::platform
