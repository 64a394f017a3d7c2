#pragma once
// The per-application persistent data folder (saves, device id, telemetry files).
// Thread-safe. The folder is created when it is first computed or overridden.
#include <string>

namespace ng::platform {

// The folder, without a trailing slash. Computed on first use from the platform's preference path and
// kept for the process; an override replaces it. Never empty.
std::string DataFolder();

// The `--data-dir DIR` option: makes DIR the data folder from now on and creates it. An empty DIR is
// ignored with a warning. Callers that cached the old folder must drop their copy.
void SetDataFolderOverride(std::string dir);

}  // namespace ng::platform
