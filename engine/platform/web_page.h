#pragma once
// The browser page around the game (the WebAssembly build only). The page mounts the save folder
// from IndexedDB before main runs, resumes audio on the first touch, pauses while the tab is hidden
// and shows a "turn your phone" card in portrait; this side drives the frames and keeps the saves.
// Main thread only (the page has no other).
#include <functional>
#include <string>

namespace ng::platform::web {

// The folder whose content survives a reload: an IndexedDB copy the page loads before main.
constexpr const char* kSaveFolder = "/save";

// Calls `frame` at each display refresh until it returns false, then `finish` once. Returns at once;
// the caller's stack stays in place for the frames (main does not return to the browser).
void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish);

// Tells the page the run is over with this exit code (window.ngRun.exitCode; automation waits on it).
void RunEnded(int exitCode);

// Brings the IndexedDB copy of the save folder up to date soon (requests are coalesced: one copy
// runs at a time and one more follows if saves changed meanwhile).
void PersistSaves();

// Runs `task` on the page's next turn, after the current frame or callback has returned.
void RunSoon(std::function<void()> task);

// Runs `task` every `seconds` from now until StopRepeating(id) (a finished id is ignored).
long RunRepeating(double seconds, std::function<void()> task);
void StopRepeating(long id);

// The page's local storage, or empty text when the key is missing or the storage is unavailable.
std::string LocalStorageGet(const std::string& key);
void LocalStorageSet(const std::string& key, const std::string& value);

}  // namespace ng::platform::web
