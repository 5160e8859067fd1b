/*
 * Runs scripts/screenshots to draw the README's pictures afresh, then compares three of them with
 * the ones kept under docs. The script gets an output folder and LOTBREAK_WINDOW as arguments, and
 * what it prints goes to a log file. DifferentShare turns each pair into one number that the test
 * holds under a limit.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

// The quotes keep the shell from splitting a path that has a space in it.
std::string Quoted(const fs::path& p) {
    std::string q(1, '\'');
    q += p.string();
    q += '\'';
    return q;
}

// Share of pixels that differ by more than a little in some channel; 1 when the sizes differ or a
// picture cannot be read.
double DifferentShare(const fs::path& a, const fs::path& b) {
    SDL_Surface* ra = IMG_Load(a.c_str());
    SDL_Surface* rb = IMG_Load(b.c_str());
    // Both pictures go to one format of four bytes a pixel, so their bytes can be compared in step
    // whatever format the files had.
    SDL_Surface* sa = ra ? SDL_ConvertSurfaceFormat(ra, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_Surface* sb = rb ? SDL_ConvertSurfaceFormat(rb, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    double share = 1;
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
        long differing = 0;
        for (int y = 0; y < sa->h; ++y) {
            // Rows lie pitch bytes apart, which can be more than width * 4.
            auto* pa = reinterpret_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
            auto* pb = reinterpret_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
            for (int x = 0; x < sa->w * 4; x += 4) {
                bool differs = false;
                // A channel may be off by 24 and still pass; 25 counts. However many channels are
                // off, the pixel is counted once.
                for (int c = 0; c < 4; ++c) differs |= std::abs(pa[x + c] - pb[x + c]) > 24;
                differing += differs;
            }
        }
        share = static_cast<double>(differing) / (static_cast<double>(sa->w) * sa->h);
    }
    for (SDL_Surface* s : {ra, rb, sa, sb})
        if (s) SDL_FreeSurface(s);
    return share;
}

// The README's pictures show what the game draws today: they are drawn again here and compared.
TEST(ReadmePicturesTest, TheCommittedPicturesMatchWhatTheGameDraws) {
    const fs::path source = fs::path(LOTBREAK_TEST_DIR).parent_path().parent_path();
    const fs::path out = fs::path(LOTBREAK_BIN_DIR) / "readme-pictures";
    const fs::path log = fs::path(LOTBREAK_BIN_DIR) / "readme-pictures.log";
    const std::string cmd = Quoted(source / "scripts" / "screenshots") + " " + Quoted(out) + " " +
                            Quoted(LOTBREAK_WINDOW) + " > " + Quoted(log) + " 2>&1";
    fs::create_directories(out);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "scripts/screenshots failed; see " << log.string();
    for (const char* name : {"level.png", "menu.png", "level-busy.png"}) {
        const double share = DifferentShare(source / "docs" / name, out / name);
        // A 1000 x 1000 picture passes with 4999 differing pixels and fails with 5000. The message
        // cuts the percentage to a whole number, so a share of 0.012 prints as 1.
        EXPECT_LT(share, 0.005) << "docs/" << name << " no longer matches what the game draws ("
                                << static_cast<int>(share * 100)
                                << " % of it differs; now drawn: " << (out / name).string()
                                << "). Run scripts/screenshots and commit the pictures.";
    }
}

}  // namespace
