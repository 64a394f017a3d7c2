#pragma once
// Small file helpers for save data. Every call reports failure through its return value and, when
// `error` is not null, a one-line message naming the path; none of them throws.
// Paths are plain UTF-8 strings; callers own them. Safe to call from any thread on distinct files.
#include <cstdint>
#include <string>
#include <vector>

namespace ng::platform {

// Reads the whole file into `out` (replaced). On failure `out` is left empty. Only regular files are
// read (a folder, fifo or device is an error, and opening one never blocks), and a file larger than
// maxBytes is an error without being read past the cap.
constexpr size_t kDefaultMaxReadBytes = size_t{64} << 20;
bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error,
                  size_t maxBytes = kDefaultMaxReadBytes);

// What a reader would find at `path`: nothing, a regular file it may open, or something that exists
// and cannot be read (no permission, a folder, a fifo...). `error` names the path when unreadable.
enum class FileState { Missing, Readable, Unreadable };
FileState ProbeFile(const std::string& path, std::string* error);

// Creates or truncates `path`, writes `bytes`, then flushes and fsyncs the file before closing it.
// No rename: a crash during the call may leave `path` partly written. Use it on temporary files.
bool WriteFileSynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// Fsyncs the folder that holds `path`, so that renames and creations in it survive a power cut.
bool SyncParentFolder(const std::string& path, std::string* error);

// Writes `bytes` to path + ".tmp", makes it durable, renames it over `path` and syncs the folder.
// Either the old content or the new one is at `path` afterwards, never a mix.
bool WriteFileDurable(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// True when something (file or folder) exists at `path`.
bool Exists(const std::string& path);

// Removes the file at `path`. A missing file is not an error.
bool Remove(const std::string& path, std::string* error);

// Renames `from` to `to`, replacing `to` atomically if it exists (same file system only).
bool Rename(const std::string& from, const std::string& to, std::string* error);

}  // namespace ng::platform
