#include "apps/desktop/Options.h"

#include <charconv>

namespace lotbreak {
namespace {
bool ToInt(const std::string& s, long long min, long long max, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= min && out <= max;
}
}  // namespace

const char* Options::Usage() {
    return "usage: lotbreak [options]\n"
           "  --save FILE          settings store (default: $XDG_DATA_HOME/lotbreak/prefs.sqlite)\n"
           "  --content DIR        content folder\n"
           "  --seed N             random seed (logged when chosen at start)\n"
           "  --remote FILE        remote configuration the stand-in serves\n"
           "  --offline            no network: loads and fetches fail\n"
           "  --ads fill|nofill    whether ad requests are filled\n"
           "  --dev                development keys (T completes, R rewinds, N daily reward)\n"
           "  --script FILE        drive the window with a scenario script; exits with its code\n"
           "  --screenshot FILE    with --frames N: render N frames, write a PNG, exit\n"
           "  --frames N\n"
           "  --size WxH           window size (default 540x960)\n";
}

bool Options::Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--save") {
            if (!value(o.save)) return false;
        } else if (a == "--content") {
            if (!value(o.content)) return false;
        } else if (a == "--remote") {
            if (!value(o.remote)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ToInt(v, 0, INT64_MAX, n)) {
                error = "--seed wants a non-negative whole number, not " + v;
                return false;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ToInt(v, 1, 1000000, n)) {
                error = "--frames wants a number from 1 to 1000000, not " + v;
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (v != "fill" && v != "nofill") {
                error = "--ads wants fill or nofill, not " + v;
                return false;
            }
            o.adsFill = v == "fill";
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToInt(v.substr(0, x), 120, 8192, w) ||
                !ToInt(v.substr(x + 1), 120, 8192, h)) {
                error = "--size wants WIDTHxHEIGHT (120 to 8192 each), not " + v;
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (!o.screenshot.empty() && o.frames == 0) {
        error = "--screenshot needs --frames N";
        return false;
    }
    if (o.frames > 0 && o.screenshot.empty()) {
        error = "--frames needs --screenshot FILE";
        return false;
    }
    if (!o.script.empty() && !o.screenshot.empty()) {
        error = "--script and --screenshot do not go together (use `shot FILE` in the script)";
        return false;
    }
    return true;
}

}  // namespace lotbreak
