// The desktop's rasteriser: faces opened through SDL_ttf (FreeType, hinted).
//
// SDL_ttf's point size at its 72 dpi is the em in pixels. Each font file is
// mapped into memory once, for the whole process: every size opened of it reads
// the mapping, not the file (FreeType would seek and read it again for each). A
// file that cannot be mapped is opened by name.
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/font.h"
#include "platform/font_raster.h"
#include "platform/report.h"

namespace platform::fonts {
namespace {

struct MappedFile {
    const void* data = nullptr;
    std::size_t size = 0;
};

const MappedFile& Mapped(const std::string& path) {
    static auto& files = *new std::map<std::string, MappedFile>;
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    MappedFile file;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
        void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            file.data = data;
            file.size = static_cast<std::size_t>(st.st_size);
        }
    }
    if (fd >= 0) close(fd);
    return files.emplace(path, file).first->second;
}

TTF_Font* OpenFontFile(const std::string& path, int size) {
    const MappedFile& file = Mapped(path);
    if (file.data == nullptr) return TTF_OpenFont(path.c_str(), size);
    SDL_RWops* rw = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    return rw != nullptr ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

class SdlTtfFace : public RasterFace {
public:
    explicit SdlTtfFace(TTF_Font* ttf) : ttf_(ttf) {}
    ~SdlTtfFace() override { TTF_CloseFont(ttf_); }
    SdlTtfFace(const SdlTtfFace&) = delete;
    SdlTtfFace& operator=(const SdlTtfFace&) = delete;

    bool SetSize(int em) override { return TTF_SetFontSize(ttf_, em) == 0; }
    int Ascent() const override { return TTF_FontAscent(ttf_); }
    int Descent() const override { return -TTF_FontDescent(ttf_); }

    bool Advance(unsigned ch, int& advance) override {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        return TTF_GlyphMetrics32(ttf_, ch, &minX, &maxX, &minY, &maxY, &advance) == 0;
    }

    bool Render(unsigned ch, GlyphImage& g) override {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(ttf_, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf_, ch, white);
        if (s == nullptr) return false;
        // SDL_ttf puts the pen origin at the left edge unless the glyph reaches left of
        // it, and the ascent line on the top row unless the glyph rises above it.
        g.originX = std::max(0, -minX);
        g.originY = std::max(Ascent(), maxY);
        g.width = s->w;
        g.height = s->h;
        g.alpha.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        if (SDL_LockSurface(s) == 0) {
            for (int y = 0; y < s->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    g.alpha[static_cast<std::size_t>(y) * s->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
                }
            }
            SDL_UnlockSurface(s);
        }
        SDL_FreeSurface(s);
        return true;
    }

private:
    TTF_Font* ttf_;
};

class SdlTtf : public Rasteriser {
public:
    const char* Name() const override { return "SDL_ttf"; }

    bool Ready(std::string& why) override {
        if (!tried_) {
            tried_ = true;
            ready_ = TTF_WasInit() != 0 || TTF_Init() == 0;
            if (!ready_) error_ = TTF_GetError();
        }
        why = error_;
        return ready_;
    }

    std::unique_ptr<RasterFace> Open(const std::string& path, int em, int style, std::string& why) override {
        TTF_Font* ttf = OpenFontFile(path, em);
        if (ttf == nullptr) {
            why = TTF_GetError();
            return nullptr;
        }
        TTF_SetFontStyle(ttf, ((style & kSynthBold) != 0 ? TTF_STYLE_BOLD : 0) |
                                  ((style & kSynthItalic) != 0 ? TTF_STYLE_ITALIC : 0));
        return std::make_unique<SdlTtfFace>(ttf);
    }

private:
    bool tried_ = false;
    bool ready_ = false;
    std::string error_;
};

}  // namespace

Rasteriser& SdlTtfRasteriser() {
    static SdlTtf& rasteriser = *new SdlTtf;  // faces stay valid whatever runs at exit
    return rasteriser;
}

Rasteriser& TextRasteriser() { return SdlTtfRasteriser(); }

}  // namespace platform::fonts
