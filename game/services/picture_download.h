#pragma once
// Pictures from the network (promoted games' icons and full-screen pictures), fetched and checked
// before anything decodes them: only http and https addresses, a byte cap and a time limit on the
// download, PNG or JPEG only (told by their first bytes, whatever the address says), and a cap on
// the size the file declares, read from its header, so a tiny file that claims a huge picture never
// reaches the decoder. What passes is decoded and written again as a PNG file the UI can show.
//
// Thread-safe; blocks: call it from a worker thread.
#include <atomic>
#include <cstddef>
#include <string>

struct PictureLimits {
    size_t maxBytes = 2u << 20;
    double timeoutSeconds = 10.0;
    int maxSide = 2048;
};

// The width and height a PNG or JPEG declares; false when the bytes are neither or the header is cut.
bool DeclaredPictureSize(const std::string& bytes, int& width, int& height);

// Checks and decodes `bytes` and writes them as a PNG file at outPath. Empty on success, else why.
std::string StorePicture(const std::string& bytes, const std::string& outPath,
                         const PictureLimits& limits = {});

// Downloads url and stores it as StorePicture does. Empty on success, else one line naming the address.
std::string DownloadPicture(const std::string& url, const std::string& outPath,
                            const PictureLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);
