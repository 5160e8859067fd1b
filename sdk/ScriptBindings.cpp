#include "sdk/ScriptBindings.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/Platform.h"
#include "engine/ScriptHooks.h"
#include "sdk/AdDisplay.h"
#include "sdk/AdRequestLog.h"
#include "sdk/AppUpdate.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"
#include "sdk/StoreReview.h"

namespace sdk {
namespace {
using Result = ScriptBindings::Result;

// Runs of blanks count as one separator and quotes have no meaning here, so `"a b"` becomes the
// two words `"a` and `b"`. RemoteCommand joins them again.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Matches exactly; nullopt lets the caller tell a mistyped word from a valid "off".
std::optional<bool> OnOff(const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    return std::nullopt;
}

// The whole word must be a number: "1.5" gives 1.5 and "0" is accepted, but "1.5s" stops before
// the end and "-1" is negative, so both give nullopt. from_chars also ignores the locale, so the
// decimal sign is always a point.
std::optional<double> Seconds(const std::string& word) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

// Compares with AdFormatName, so scripts use the same spelling that the paths report. A format
// left out of this list cannot be named in a command.
std::optional<AdFormat> FormatNamed(const std::string& name) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                       AdFormat::AppOpen, AdFormat::Banner, AdFormat::BigBanner})
        if (AdFormatName(f) == name) return f;
    return std::nullopt;
}

Result Fail(std::string& error, const std::string& message) {
    error = message;
    return Result::Failed;
}

// The lines with a shape of their own are handled first, chosen by word count as well as by name.
// What remains must have exactly three words: a setting and its value. The three-word `ads click
// banner` has to be caught before that part, where "banner" would be refused as neither on nor
// off.
Result AdsCommand(const std::vector<std::string>& w, std::string& error) {
    Steering& steering = Steering::Current();
    const std::string usage =
        "expected `ads fill|reward|latereward|auto|loaderror|showerror on|off`, `ads fill FORMAT on|off`, "
        "`ads duration S`, `ads load S`, `ads close`, `ads click` or `ads click banner|bigBanner`";
    if (w.size() == 2 && w[1] == "close") {
        if (!AdDisplay::IsShowing()) return Fail(error, "ads close: no full-screen ad is on screen");
        AdDisplay::Close();
        return Result::Done;
    }
    if (w.size() == 2 && w[1] == "click") {
        if (!AdDisplay::IsShowing()) return Fail(error, "ads click: no full-screen ad is on screen");
        AdDisplay::Click();
        return Result::Done;
    }
    if (w.size() == 3 && w[1] == "click") {
        auto format = FormatNamed(w[2]);
        if (!format || IsFullScreen(*format)) return Fail(error, "ads click: expected banner or bigBanner");
        // Several banners of one format may be listed, so a banner that does not take the click
        // only moves the search on to the next; the command fails when none takes it.
        for (const auto& banner : AdDisplay::Banners())
            if (banner.format == *format && AdDisplay::ClickBanner(banner.id)) return Result::Done;
        return Fail(error, "ads click: no " + w[2] + " is on screen");
    }
    if (w.size() == 4 && w[1] == "fill") {
        auto format = FormatNamed(w[2]);
        auto on = OnOff(w[3]);
        if (!format) return Fail(error, "ads fill: unknown format \"" + w[2] + "\"");
        if (!on) return Fail(error, usage);
        // An entry here outranks the general fill switch in Steering::FillFor, until a later `ads
        // fill on|off` clears it.
        steering.fillByFormat[*format] = *on;
        return Result::Done;
    }
    if (w.size() != 3) return Fail(error, usage);
    if (w[1] == "duration" || w[1] == "load") {
        auto seconds = Seconds(w[2]);
        if (!seconds)
            return Fail(error, "ads " + w[1] + ": expected a number of seconds, got \"" + w[2] + "\"");
        (w[1] == "duration" ? steering.showDuration : steering.loadDuration) = *seconds;
        return Result::Done;
    }
    auto on = OnOff(w[2]);
    if (!on) return Fail(error, usage);
    if (w[1] == "fill") {
        // The general switch also drops the per-format entries, so the order of commands matters:
        // `ads fill off` followed by `ads fill banner on` fills banners alone, while the reverse
        // order fills nothing.
        steering.fill = *on;
        steering.fillByFormat.clear();
    } else if (w[1] == "reward") {
        steering.reward = *on;
    } else if (w[1] == "latereward") {
        steering.rewardAfterClose = *on;
    } else if (w[1] == "auto") {
        steering.autoCloseAds = *on;
    } else if (w[1] == "loaderror") {
        steering.loadError = *on ? "Internal error." : "";
    } else if (w[1] == "showerror") {
        steering.showError = *on ? "The ad failed to show." : "";
    } else {
        return Fail(error, usage);
    }
    return Result::Done;
}

// Steers two separate answers: `consent form ...` sets how the form ends, and the two-word lines
// set the status or make the request fail. Neither changes the other.
Result ConsentCommand(const std::vector<std::string>& w, std::string& error) {
    Steering& steering = Steering::Current();
    if (w.size() == 3 && w[1] == "form") {
        if (w[2] == "obtained")
            steering.consentForm = Consent::FormOutcome::Obtained;
        else if (w[2] == "dismissed")
            steering.consentForm = Consent::FormOutcome::Dismissed;
        else if (w[2] == "error")
            steering.consentForm = Consent::FormOutcome::Error;
        else
            return Fail(error, "consent form: expected obtained, dismissed or error");
        return Result::Done;
    }
    if (w.size() != 2) return Fail(error, "expected `consent required|notrequired|obtained|unknown|error`");
    // Cleared before the word is read, so naming a status also ends an earlier `consent error`.
    // That command sets only the flag and leaves consentStatus at its last value.
    steering.consentError = false;
    if (w[1] == "required")
        steering.consentStatus = Consent::Status::Required;
    else if (w[1] == "notrequired")
        steering.consentStatus = Consent::Status::NotRequired;
    else if (w[1] == "obtained")
        steering.consentStatus = Consent::Status::Obtained;
    else if (w[1] == "unknown")
        steering.consentStatus = Consent::Status::Unknown;
    else if (w[1] == "error")
        steering.consentError = true;
    else
        return Fail(error, "consent: unknown answer \"" + w[1] + "\"");
    return Result::Done;
}

// The equals sign must stand as a word of its own: `remote speed = 2` has four words and passes,
// `remote speed=2` has two and fails.
Result RemoteCommand(const std::vector<std::string>& w, std::string& error) {
    if (w.size() < 4 || w[2] != "=") return Fail(error, "expected `remote KEY = VALUE`");
    const std::string& key = w[1];
    std::string valueText = w[3];
    // Puts a text of several words together again with single spaces, so `remote title = Hello big
    // world` stores "Hello big world". Wider gaps in the script line are already lost by then if
    // Words split it.
    for (size_t i = 4; i < w.size(); ++i) valueText += " " + w[i];
    if (key.find('"') != std::string::npos) return Fail(error, "remote: expected a key without quotes");
    auto value = ScriptBindings::ParseValue(valueText);
    if (!value) return Fail(error, "remote " + key + ": cannot read the value " + valueText);
    // Replaces an earlier value of the same key. ServedRemoteValues lays these entries over the
    // ones read from the file.
    Steering::Current().remoteValues[key] = *value;
    return Result::Done;
}

// `ok`, or `error CODE` with CODE one of the service's error names other than NoError.
template <class Code>
bool StoreOutcome(const std::vector<std::string>& w, size_t at,
                  std::optional<Code> (*fromName)(const std::string&), Code noError, Code& out,
                  std::string& error) {
    // The size is tested before w[at] is read, which keeps the index in range. With at = 2, `store
    // review ok` has three words and the error form has four. A wrong shape returns false and
    // leaves error alone, while an unknown code returns false with a message; StoreCommand relies
    // on that difference.
    if (w.size() == at + 1 && w[at] == "ok") {
        out = noError;
        return true;
    }
    if (w.size() != at + 2 || w[at] != "error") return false;
    auto code = fromName(w[at + 1]);
    // NoError is refused after `error`, so success can be written only as `ok`.
    if (!code || *code == noError) {
        error = "store " + w[1] + ": unknown error code \"" + w[at + 1] + "\"";
        return false;
    }
    out = *code;
    return true;
}

Result StoreCommand(const std::vector<std::string>& w, std::string& error) {
    Steering& st = Steering::Current();
    const std::string usage =
        "expected `store reviewrequest|review ok|error CODE`, `store update ok|none|error CODE` or "
        "`store complete ok|error CODE`";
    const std::string what = w.size() > 1 ? w[1] : "";
    bool done = false;
    if (what == "reviewrequest" || what == "review") {
        // Both review steps use the same error codes, so only the target field differs; it is
        // taken by reference and StoreOutcome writes straight into it.
        auto& target = what == "review" ? st.reviewLaunchError : st.reviewRequestError;
        done =
            StoreOutcome(w, 2, &StoreReview::ErrorFromName, StoreReview::ErrorCode::NoError, target, error);
    } else if (what == "update" && w.size() == 3 && (w[2] == "ok" || w[2] == "none")) {
        // Here `ok` and `none` both mean that the check itself succeeds, and they differ only in
        // whether an update is found. StoreOutcome does not know `none`, so this branch must come
        // before the general `update` one, which leaves updateAvailable unchanged.
        st.updateInfoError = AppUpdate::ErrorCode::NoError;
        st.updateAvailable = w[2] == "ok";
        done = true;
    } else if (what == "update") {
        done = StoreOutcome(w, 2, &AppUpdate::ErrorFromName, AppUpdate::ErrorCode::NoError,
                            st.updateInfoError, error);
    } else if (what == "complete") {
        done = StoreOutcome(w, 2, &AppUpdate::ErrorFromName, AppUpdate::ErrorCode::NoError,
                            st.updateCompleteError, error);
    }
    if (done) return Result::Done;
    // An empty error means that nobody explained the failure, so the usage text is given. The
    // caller must therefore pass error in empty, or its old text would be reported instead.
    return Fail(error, error.empty() ? usage : error);
}

// The keys are the names a script writes after `store.`; ReadPath looks them up here, so a key
// added to this object becomes readable without further code.
nlohmann::json StoreJson() {
    return {{"sheetsShown", StoreReview::SheetsShown()},
            {"updateChecks", AppUpdate::UpdateChecks()},
            {"updatesStarted", AppUpdate::UpdatesStarted()},
            {"updatesCompleted", AppUpdate::Restarts()}};
}

// An empty list becomes an empty JSON array, not null.
nlohmann::json Names(const std::vector<std::string>& names) {
    return nlohmann::json(names);
}

// Builds a new object on each call, so changing the result does not touch the steering. The two
// maps start as explicit objects because a default JSON value would read as null when they have no
// entries.
nlohmann::json SteeringJson() {
    const Steering& st = Steering::Current();
    nlohmann::json fillByFormat = nlohmann::json::object();
    for (const auto& [format, on] : st.fillByFormat) fillByFormat[AdFormatName(format)] = on;
    nlohmann::json remote = nlohmann::json::object();
    for (const auto& [key, value] : st.remoteValues) remote[key] = value;
    nlohmann::json out = nlohmann::json::object();
    out["fill"] = st.fill;
    out["fillByFormat"] = fillByFormat;
    out["reward"] = st.reward;
    out["duration"] = st.showDuration;
    out["load"] = st.loadDuration;
    out["auto"] = st.autoCloseAds;
    // Takes the combined answer of Online(), not the bare flag, so `net off` shows up here too.
    out["online"] = st.Online();
    // The error flag hides the status, which keeps its value underneath.
    out["consent"] = st.consentError ? "error" : Consent::StatusName(st.consentStatus);
    out["firebase"] = FirebaseApp::StatusName(st.dependencies);
    out["remote"] = remote;
    return out;
}

// `standins` or `standins.a.b`: the steering as JSON, or one member of it (a remote key that is
// not served reads as null).
bool ReadSteering(const std::string& path, nlohmann::json& value) {
    value = SteeringJson();
    // Cuts off the root and walks down one key at a time: "standins.remote.speed" leaves
    // ".remote.speed", which splits into an empty key, "remote" and "speed". The empty one is
    // skipped.
    std::istringstream in(path.substr(std::string("standins").size()));
    std::string parent;
    for (std::string key; std::getline(in, key, '.'); parent = key) {
        if (key.empty()) continue;
        // Only a direct child of `remote` may be absent and read as null. Any other unknown key,
        // or a further key below a plain value, makes the path fail.
        if (parent == "remote" && value.is_object() && !value.contains(key)) {
            value = nullptr;
            continue;
        }
        if (!value.is_object() || !value.contains(key)) return false;
        // Copied out before value is overwritten, because the member lives inside value.
        nlohmann::json member = value[key];
        value = std::move(member);
    }
    return true;
}
}  // namespace

// Tries the strictest readings first and falls back to plain text. Quotes force a text, so `"5"`
// and `"true"` stay strings while 5 and true do not.
std::optional<nlohmann::json> ScriptBindings::ParseValue(const std::string& raw) {
    const std::string text = Trim(raw);
    if (text == "true") return nlohmann::json(true);
    if (text == "false") return nlohmann::json(false);
    if (text.empty()) return std::nullopt;
    if (text.front() == '"') {
        // The last argument turns exceptions off: a broken text such as `"abc` gives a discarded
        // value, which is not a string and so ends in nullopt.
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_string()) return parsed;
        return std::nullopt;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The point alone decides between float and integer: "2.0" becomes a double and "2" an
    // int64_t. Both must use up the whole text, so "1.2.3" and "1e3" stay texts, as does an
    // integer too large for 64 bits.
    if (text.find('.') != std::string::npos) {
        double d = 0;
        auto [ptr, ec] = std::from_chars(begin, end, d);
        if (ec == std::errc() && ptr == end) return nlohmann::json(d);
    } else {
        int64_t i = 0;
        auto [ptr, ec] = std::from_chars(begin, end, i);
        if (ec == std::errc() && ptr == end) return nlohmann::json(i);
    }
    return nlohmann::json(text);
}

// The flag is set before anything is registered, so a repeated call adds no second set of
// handlers.
void ScriptBindings::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const auto& name : Commands())
        engine::ScriptHooks::RegisterCommand(
            name, [name](const std::vector<std::string>& args, std::string& error) {
                // RunCommand expects the command word at index 0, so it goes back in front of the
                // arguments. The lambda holds its own copy of name.
                std::vector<std::string> words{name};
                words.insert(words.end(), args.begin(), args.end());
                return RunCommand(words, error) == Result::Done;
            });
    for (const auto& root : PathRoots())
        engine::ScriptHooks::RegisterPath(
            root, [](const std::string& path, nlohmann::json& out, std::string& error) {
                // ReadPath returns NotMine without a message, so one is supplied here for the
                // engine.
                if (ReadPath(path, out, error) == Result::Done) return true;
                if (error.empty()) error = "unknown path \"" + path + "\"";
                return false;
            });
    // Gives an empty string while no full-screen ad is up, otherwise a text that tells the script
    // author how to get past the ad.
    engine::ScriptHooks::RegisterScreenCover("ads", [] {
        auto ad = AdDisplay::Current();
        if (!ad) return std::string();
        return "a full-screen " + AdFormatName(ad->format) + " ad (" + AdNetworkName(ad->network) +
               ") is on screen; act on it with `ads close` or `ads click`";
    });
    engine::ScriptHooks::RegisterResetHandler("sdk", [](bool fullReset) {
        if (!fullReset) StandIns::KeepOutsideWorldAfterReset();
    });
}

// A blank line splits into no words and comes back as NotMine.
Result ScriptBindings::RunLine(const std::string& line, std::string& error) {
    return RunCommand(Words(line), error);
}

// Function-local because Install runs during static initialisation, when a namespace-level list
// might not be built yet. A new word needs an entry here to be registered and a branch in
// RunCommand to do anything.
const std::vector<std::string>& ScriptBindings::Commands() {
    static const std::vector<std::string> commands{"ads", "consent", "firebase", "net", "remote", "store"};
    return commands;
}

const std::vector<std::string>& ScriptBindings::PathRoots() {
    static const std::vector<std::string> roots{"events", "ads", "standins", "store"};
    return roots;
}

// The empty check comes first because every later test reads w[0].
Result ScriptBindings::RunCommand(const std::vector<std::string>& w, std::string& error) {
    if (w.empty()) return Result::NotMine;
    if (w[0] == "ads") return AdsCommand(w, error);
    if (w[0] == "consent") return ConsentCommand(w, error);
    if (w[0] == "remote") return RemoteCommand(w, error);
    if (w[0] == "store") return StoreCommand(w, error);
    if (w[0] == "net") {
        auto on = w.size() == 2 ? OnOff(w[1]) : std::nullopt;
        if (!on) return Fail(error, "expected `net on|off`");
        // Only a scriptable platform lets its network be switched; on another one the cast gives
        // null and the command fails with a message.
        auto* platform = dynamic_cast<engine::ScriptablePlatform*>(&engine::Platform::Get());
        if (!platform) return Fail(error, "net: this platform's network cannot be steered");
        // Set on the platform and not in the steering, so Steering::Online() and other code that
        // asks the platform see the same network.
        platform->networkReachable = *on;
        return Result::Done;
    }
    if (w[0] == "firebase") {
        if (w.size() == 2 && w[1] == "available")
            Steering::Current().dependencies = DependencyStatus::Available;
        else if (w.size() == 2 && w[1] == "unavailable")
            Steering::Current().dependencies = DependencyStatus::UnavailableOther;
        else
            return Fail(error, "expected `firebase available|unavailable`");
        return Result::Done;
    }
    return Result::NotMine;
}

// Tests full names before prefixes and leaves the catch-all for `events` and `ads` to the end,
// because placed earlier it would swallow the valid paths.
Result ScriptBindings::ReadPath(const std::string& path, nlohmann::json& value, std::string& error) {
    const std::string eventsCount = "events.count.";
    const std::string adsCount = "ads.count.";
    if (path == "events") {
        value = Names(FirebaseAnalytics::EventNames());
    } else if (path == "events.last") {
        const auto& events = FirebaseAnalytics::Events();
        value = events.empty() ? nlohmann::json(nullptr) : nlohmann::json(events.back().name);
    } else if (path.rfind(eventsCount, 0) == 0 && path.size() > eventsCount.size()) {
        value = FirebaseAnalytics::Count(path.substr(eventsCount.size()));
    } else if (path == "ads") {
        std::vector<std::string> placements;
        for (const auto& e : AdRequestLog::Entries()) placements.push_back(e.placement);
        value = Names(placements);
    } else if (path == "ads.last.format" || path == "ads.last.placement") {
        // With nothing logged yet the answer is null, not a failure, so a script can test for it;
        // back() would also be invalid on an empty list.
        const auto& entries = AdRequestLog::Entries();
        if (entries.empty())
            value = nullptr;
        else
            value =
                path == "ads.last.format" ? AdFormatName(entries.back().format) : entries.back().placement;
    } else if (path.rfind(adsCount, 0) == 0 && path.size() > adsCount.size()) {
        value = AdRequestLog::Count(path.substr(adsCount.size()));
    } else if (path == "ads.showing") {
        auto current = AdDisplay::Current();
        value = current ? nlohmann::json(AdFormatName(current->format)) : nlohmann::json(nullptr);
    } else if (path == "store" || path.rfind("store.", 0) == 0) {
        value = StoreJson();
        // "store." has six characters, so "store.updateChecks" leaves "updateChecks", while
        // "store" and "store." both return the whole object.
        const std::string member = path.size() > 6 ? path.substr(6) : "";
        if (!member.empty()) {
            if (!value.contains(member)) return Fail(error, "unknown path \"" + path + "\"");
            nlohmann::json picked = value[member];
            value = std::move(picked);
        }
    } else if (path == "standins" || path.rfind("standins.", 0) == 0) {
        if (!ReadSteering(path, value)) return Fail(error, "unknown path \"" + path + "\"");
    } else if (path == "events" || path.rfind("events.", 0) == 0 || path == "ads" ||
               path.rfind("ads.", 0) == 0) {
        // Reached by paths such as `ads.last` that have a root handled here but match no branch.
        // They fail instead of being passed on as NotMine.
        return Fail(error, "unknown path \"" + path + "\"");
    } else {
        return Result::NotMine;
    }
    return Result::Done;
}

}  // namespace sdk
