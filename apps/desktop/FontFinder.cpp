/*
 * Asks fontconfig for three font files and returns their paths. Find loads a configuration, runs
 * Match once per face and destroys the configuration; a face without a match keeps an empty path.
 */
#include "apps/desktop/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace lotbreak {

std::string FontFinder::Match(void* config, const char* pattern, const char* requiredFamily) {
    auto* fc = static_cast<FcConfig*>(config);
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return "";
    // Both substitutions must run before FcFontMatch, which expects a pattern already completed
    // with the configured rules and defaults.
    FcConfigSubstitute(fc, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(fc, p, &result);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        // Fontconfig answers with the nearest font when the wanted one is absent, so a required
        // family is compared by name, ignoring case.
        bool familyOk =
            !requiredFamily || (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
                                strcasecmp(reinterpret_cast<const char*>(family), requiredFamily) == 0);
        // The string belongs to the found pattern, so it is copied before that pattern is
        // destroyed.
        if (familyOk) path = reinterpret_cast<const char*>(file);
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(p);
    return path;
}

FontFinder::Paths FontFinder::Find() {
    Paths paths;
    // A configuration of our own, released after the look-up: nothing of fontconfig stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return paths;
    paths.regular = Match(config, "DejaVu Sans:style=Book", nullptr);
    paths.bold = Match(config, "DejaVu Sans:style=Bold", nullptr);
    paths.emoji = Match(config, "Noto Color Emoji", "Noto Color Emoji");
    FcConfigDestroy(config);
    return paths;
}

}  // namespace lotbreak
