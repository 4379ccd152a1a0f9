// The font mapper: Windows face names to installed families, fontconfig for the file.
//
// fontconfig alone sends Tahoma and the system font to whatever sans it likes, so
// our own table names the installed family for each Windows face; fontconfig then
// finds that family's file for the weight and slant. A family counts as found only
// when fontconfig's best match really is that family.
//
// The families of the table are first looked for where Debian's font packages put
// them: found there, they need no fontconfig at all (its start-up reads dozens of
// configuration files and caches). fontconfig finds everything else. A build
// without fontconfig (the browser's, GAMES_NO_FONTCONFIG) has only the packaged files.
#ifndef GAMES_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/font.h"
#include "platform/report.h"

namespace platform::fonts {
namespace {

struct FaceMapping {
    const char* windowsFace;  // lower case
    std::vector<const char*> families;  // installed families, best first
};

// Liberation Sans stands in for the sans faces: it is metric-compatible with Arial,
// and Tahoma is within a few per cent of Arial's widths, where DejaVu Sans (a
// Verdana-like face) runs 12-15 % wider and would overflow the buttons' captions.
const std::vector<const char*> kSans = {"Liberation Sans", "DejaVu Sans"};
const std::vector<const char*> kSerif = {"Liberation Serif", "DejaVu Serif"};
const std::vector<const char*> kMono = {"Liberation Mono", "DejaVu Sans Mono"};

const FaceMapping kFaceTable[] = {
    {"times new roman", kSerif},
    {"times", kSerif},
    {"tahoma", kSans},
    {"system", kSans},
    {"ms shell dlg", kSans},
    {"ms shell dlg 2", kSans},
    {"ms sans serif", kSans},
    {"microsoft sans serif", kSans},
    {"arial", kSans},
    {"helvetica", kSans},
    {"verdana", {"DejaVu Sans", "Liberation Sans"}},
    {"courier new", kMono},
    {"courier", kMono},
};

// Where fonts-liberation2 and fonts-dejavu-core install each family's four styles:
// regular, bold, italic, bold italic.
struct PackagedFamily {
    const char* family;
    const char* files[4];
};
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const PackagedFamily kPackaged[] = {
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {"Liberation Serif",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"Liberation Mono",
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
    {"DejaVu Sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
};

bool PackagedFile(const char* family, bool bold, bool italic, FaceFile& out);

// Without fontconfig, "sans-serif" is the packaged Liberation Sans.
[[maybe_unused]] bool MatchFamilyFallback(bool bold, bool italic, FaceFile& out) {
    return PackagedFile("Liberation Sans", bold, italic, out);
}

// The packaged file of `family` in that style, when it is installed.
bool PackagedFile(const char* family, bool bold, bool italic, FaceFile& out) {
    const std::string wanted = LowerCase(family);
    for (const PackagedFamily& packaged : kPackaged) {
        if (LowerCase(packaged.family) != wanted) continue;
        const std::string folder = packaged.family[0] == 'L' ? kLiberation : kDejaVu;
        const std::string path = folder + packaged.files[(bold ? 1 : 0) + (italic ? 2 : 0)];
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        out.path = path;
        out.family = packaged.family;
        out.synthBold = false;
        out.synthItalic = false;
        return true;
    }
    return false;
}

#ifdef GAMES_NO_FONTCONFIG
struct MapState {
    std::map<std::string, std::unique_ptr<FaceFile>> resolved;  // by "face|bold|italic"
};

MapState& Map() {
    static MapState& state = *new MapState;
    return state;
}

bool MatchFamily(const char* family, bool bold, bool italic, bool exact, FaceFile& out) {
    if (PackagedFile(family, bold, italic, out)) return true;
    return !exact && MatchFamilyFallback(bold, italic, out);
}
#else
struct MapState {
    bool initTried = false;
    FcConfig* config = nullptr;
    std::map<std::string, std::unique_ptr<FaceFile>> resolved;  // by "face|bold|italic"
};

// Never destroyed: the fontconfig configuration lives until the process ends.
MapState& Map() {
    static MapState& state = *new MapState;
    return state;
}

// fontconfig keeps offsets rather than pointers inside its configuration, which leak
// checkers take for lost memory; releasing it at exit keeps their reports clean.
void ReleaseConfig() {
    MapState& m = Map();
    if (m.config != nullptr) FcConfigDestroy(m.config);
    m.config = nullptr;
    FcFini();
}

FcConfig* Config() {
    MapState& m = Map();
    if (!m.initTried) {
        m.initTried = true;
        m.config = FcInitLoadConfigAndFonts();
        if (m.config == nullptr) {
            Report("font: cannot load the fontconfig configuration; no font file can be found");
        } else {
            std::atexit(ReleaseConfig);
        }
    }
    return m.config;
}

// The best file for `family`; with `exact`, only if it is that family.
bool MatchFamily(const char* family, bool bold, bool italic, bool exact, FaceFile& out) {
    if (PackagedFile(family, bold, italic, out)) return true;
    FcConfig* config = Config();
    if (config == nullptr) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;

    bool ok = false;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        ok = !exact;
        for (int i = 0; !ok; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, i, &name) != FcResultMatch) break;
            ok = LowerCase(reinterpret_cast<const char*>(name)) == LowerCase(family);
        }
        if (ok) {
            out.path = reinterpret_cast<const char*>(file);
            out.family = reinterpret_cast<const char*>(matchedFamily);
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            out.synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
            out.synthItalic = italic && slant == FC_SLANT_ROMAN;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

#endif

bool MatchAny(const std::vector<const char*>& families, bool bold, bool italic, FaceFile& out) {
    for (const char* family : families) {
        if (MatchFamily(family, bold, italic, true, out)) return true;
    }
    return false;
}

FaceFile Lookup(const std::string& face, bool bold, bool italic) {
    FaceFile out;
    for (const FaceMapping& mapping : kFaceTable) {
        if (face == mapping.windowsFace) {
            if (MatchAny(mapping.families, bold, italic, out)) return out;
            break;
        }
    }
    // A face installed here under its own name (e.g. "DejaVu Serif").
    if (!face.empty() && MatchFamily(face.c_str(), bold, italic, true, out)) return out;
    // The default sans; an empty face name asks for it and is no fallback.
    out.fellBack = !face.empty();
    if (MatchAny(kSans, bold, italic, out)) return out;
    if (MatchFamily("sans-serif", bold, italic, false, out)) return out;
    out.path.clear();
    out.family.clear();
    return out;
}

}  // namespace

const FaceFile& ResolveFace(const std::string& windowsFace, bool bold, bool italic) {
    const std::string face = LowerCase(windowsFace);
    const std::string key = face + (bold ? "|b" : "|r") + (italic ? "i" : "n");
    auto& resolved = Map().resolved;
    auto it = resolved.find(key);
    if (it == resolved.end()) {
        it = resolved.emplace(key, std::make_unique<FaceFile>(Lookup(face, bold, italic))).first;
    }
    return *it->second;
}

}  // namespace platform::fonts
