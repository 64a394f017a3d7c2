/*
 * Fetches a picture, checks it and stores it as a PNG file, returning an empty string on success
 * or the reason for a failure. DownloadPicture does the transfer and passes the bytes to
 * StorePicture, which also accepts bytes fetched elsewhere. StorePicture first asks
 * DeclaredPictureSize for the size in the header, so an oversized picture is refused before the
 * decoder allocates its pixels. The functions share no state between calls.
 */
#include "game/services/picture_download.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/http.h"

namespace {

// char may be signed, in which case 0xFF would read as -1 and spoil the comparisons and shifts.
unsigned Byte(const std::string& b, size_t i) {
    return static_cast<unsigned char>(b[i]);
}

bool IsPng(const std::string& b) {
    return b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}
bool IsJpeg(const std::string& b) {
    return b.size() >= 3 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8 && Byte(b, 2) == 0xFF;
}

bool JpegSize(const std::string& b, int& w, int& h) {
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (Byte(b, i) != 0xFF) return false;
        const unsigned marker = Byte(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers have no length after them, so only their own two bytes are skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const size_t length = (Byte(b, i + 2) << 8) | Byte(b, i + 3);
        if (length < 2) return false;
        // Start-of-frame markers carry the size (C0..CF but for C4, C8 and CC).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > b.size()) return false;
            // After the marker come two bytes of length and one of precision, then height before
            // width. Height bytes 01 E0 give 1 * 256 + 224 = 480.
            h = static_cast<int>((Byte(b, i + 5) << 8) | Byte(b, i + 6));
            w = static_cast<int>((Byte(b, i + 7) << 8) | Byte(b, i + 8));
            return true;
        }
        // length counts its own two bytes but not the marker: 00 43 is 67, so the next marker is
        // 69 bytes on.
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool DeclaredPictureSize(const std::string& b, int& width, int& height) {
    if (IsPng(b)) {
        // The first chunk must be IHDR: width and height as big-endian 32-bit numbers.
        if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return false;
        auto be32 = [&](size_t i) {
            return (static_cast<uint32_t>(Byte(b, i)) << 24) | (Byte(b, i + 1) << 16) |
                   (Byte(b, i + 2) << 8) | Byte(b, i + 3);
        };
        // The 8-byte signature, 4 bytes of chunk length and 4 of type put the width at 16 and the
        // height at 20, hence the minimum of 24 bytes.
        const uint32_t w = be32(16), h = be32(20);
        // A larger value would not fit the int results.
        if (w > 0x7fffffff || h > 0x7fffffff) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (IsJpeg(b)) return JpegSize(b, width, height);
    return false;
}

std::string StorePicture(const std::string& bytes, const std::string& outPath, const PictureLimits& limits) {
    if (bytes.size() > limits.maxBytes) return "larger than " + std::to_string(limits.maxBytes) + " bytes";
    int w = 0, h = 0;
    if (!DeclaredPictureSize(bytes, w, h)) return "not a PNG or JPEG picture";
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) {
        return "declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
               std::to_string(limits.maxSide) + " a side";
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return "cannot read the bytes";
    // The 1 makes SDL_image close rw, even when decoding fails.
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, IsPng(bytes) ? "PNG" : "JPG");
    if (!surface) return std::string("does not decode: ") + IMG_GetError();
    std::string error;
    if (surface->w != w || surface->h != h) {
        error = "decodes to another size than it declares";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(outPath).parent_path(), ec);
        // Written under a temporary name and then renamed, so a failed write does not leave a
        // partial picture at outPath.
        const std::string tmp = outPath + ".tmp";
        if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
            error = "cannot write " + outPath;
        } else {
            std::filesystem::rename(tmp, outPath, ec);
            if (ec) error = "cannot write " + outPath;
        }
        if (!error.empty()) std::filesystem::remove(tmp, ec);
    }
    SDL_FreeSurface(surface);
    return error;
}

std::string DownloadPicture(const std::string& url, const std::string& outPath, const PictureLimits& limits,
                            const std::atomic<bool>* cancel) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        return url + ": only http and https pictures are fetched";
    }
    const ng::platform::HttpResponse r =
        ng::platform::HttpGet(url, limits.timeoutSeconds, limits.maxBytes, cancel);
    if (!r.ok) return r.error;
    const std::string why = StorePicture(r.body, outPath, limits);
    // StorePicture does not know the address, so it is added to its reason here.
    return why.empty() ? why : url + ": " + why;
}
