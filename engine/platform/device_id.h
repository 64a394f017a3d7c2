#pragma once
// The device's unique identifier, used as the key that ties save files to one device.
// Thread-safe. Never empty.
#include <string>
#include <vector>

namespace ng::platform {

// The identifier: the override if one was given; else the machine id (Linux: /etc/machine-id, else
// /var/lib/dbus/machine-id); else a random id made once and kept in "device_id" in the data folder.
// Computed on first use and kept for the process.
std::string DeviceId();

// The `--device-id ID` option: ID is the identifier from now on. An empty ID is ignored with a warning.
// Callers that cached the old identifier must drop their copy.
void SetDeviceIdOverride(std::string id);

// The steps of DeviceId(), exposed so they can be checked on their own.
// The first of `paths` whose trimmed content is not empty, or empty text if none.
std::string ReadMachineId(const std::vector<std::string>& paths);
// The trimmed content of folder + "/device_id"; when missing or empty, a new id of 32 hex digits is
// written there (durably) and returned. A write failure is logged and the new id still returned.
std::string LoadOrCreateDeviceIdFile(const std::string& folder);
// 32 lowercase hex digits from std::random_device.
std::string MakeRandomDeviceId();

}  // namespace ng::platform
