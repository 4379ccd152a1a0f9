// The browser's icon decoder (platform/icon_decoder.h): no SVG renderer runs in the
// page, so the build renders each icon the site bundles at the sizes a display scale
// asks for (icons/NAME.svg beside icons/NAME-SIZE.png). An icon made from SVG data is
// known by those bytes; it is drawn from the nearest rendering at least as large as
// it is drawn.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/icon_decoder.h"
#include "platform/report.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "stb/stb_image.h"
#pragma GCC diagnostic pop

namespace platform {
namespace {

constexpr const char* kIconFolder = "/icons";
constexpr int kSizes[] = {64, 80, 96, 128, 160, 192, 256, 384, 512};

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[16384];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(in);
    }
    return bytes;
}

// The bundled icon whose SVG is these bytes.
std::string BundledName(const std::vector<BYTE>& bits) {
    std::string found;
    DIR* folder = opendir(kIconFolder);
    if (folder == nullptr) return found;
    while (dirent* entry = readdir(folder)) {
        const std::string file = entry->d_name;
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".svg") != 0) continue;
        const std::vector<unsigned char> svg = ReadAll(std::string(kIconFolder) + "/" + file);
        if (svg.size() == bits.size() && std::memcmp(svg.data(), bits.data(), bits.size()) == 0) {
            found = file.substr(0, file.size() - 4);
            break;
        }
    }
    closedir(folder);
    return found;
}

}  // namespace

bool AcceptIcon(IconImage& image) {
    image.kind = BundledName(image.bits);
    if (image.kind.empty()) {
        Report("CreateIconFromResourceEx: the data (%u bytes) is none of the site's icons",
               static_cast<unsigned>(image.bits.size()));
        return false;
    }
    return true;
}

bool RenderIcon(const IconImage& icon, int width, int height, Surface& out, std::string& why) {
    int size = kSizes[std::size(kSizes) - 1];
    for (int s : kSizes) {
        if (s >= std::max(width, height)) {
            size = s;
            break;
        }
    }
    const std::string path = std::string(kIconFolder) + "/" + icon.kind + "-" + std::to_string(size) + ".png";
    const std::vector<unsigned char> png = ReadAll(path);
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = png.empty()
                              ? nullptr
                              : stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (rgba == nullptr) {
        why = "no rendering " + path;
        return false;
    }
    out.Resize(width, height, 0);
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(h - 1, y * h / height);
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(w - 1, x * w / width);
            const unsigned char* p = rgba + (static_cast<std::size_t>(sy) * w + sx) * 4;
            out.Row(y)[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) |
                            p[2];
        }
    }
    stbi_image_free(rgba);
    return true;
}

}  // namespace platform
