/*
 * Loads, checks and shuffles a list of names, then hands them out one at a time.
 * GetRandomUniqueName walks shuffledNames with currentIndex; when the index runs off the list it
 * asks GetShuffledNames for a new order, made from a copy so that the pool itself stays in file
 * order. LoadNames fills the pool on the first request with either the file's names or the
 * built-in ones, so a draw finds an entry. Reset empties the lists, and the next draw loads the
 * file again.
 */
#include "game/events/RandomNameSelector.h"

#include <sstream>
#include <unordered_set>
#include <utility>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/Registry.h"

namespace lotbreak {

std::vector<std::string> RandomNameSelector::shuffledNames;
int RandomNameSelector::currentIndex = 0;
std::vector<std::string> RandomNameSelector::pool;

namespace {

engine::StaticReset resetRegistration("RandomNameSelector", &RandomNameSelector::Reset);
ENGINE_REGISTER_STATICS(RandomNameSelector);

constexpr size_t kMaxNameLength = 40;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name is ASCII letters, with single hyphens or apostrophes between letters.
bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    if (!IsLetter(name.front()) || !IsLetter(name.back())) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (IsLetter(c)) continue;
        // name[i + 1] stays in range because the last character is known to be a letter by now.
        // "Anne-Marie" passes, while "Anne--Marie" fails at its first hyphen.
        if ((c != '-' && c != '\'') || !IsLetter(name[i + 1])) return false;
    }
    return true;
}

std::string Trim(const std::string& line) {
    // The \r covers files with Windows line ends, since getline cuts at \n alone.
    size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}

}  // namespace

const std::vector<std::string>& RandomNameSelector::FallbackNames() {
    static const std::vector<std::string> names = {"Aaron", "Ben",  "Caleb", "Daniel", "Ethan",
                                                   "Felix", "Gabe", "Henry", "Isaac",  "Jack"};
    return names;
}

std::vector<std::string> RandomNameSelector::LoadNames(const std::string& path) {
    std::string text, error;
    if (!engine::Content::ReadText(path, text, error)) {
        engine::Log::Error("RandomNameSelector: " + error + "; using " +
                           std::to_string(FallbackNames().size()) + " built-in names");
        return FallbackNames();
    }
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string name = Trim(line);
        if (name.empty()) continue;
        std::string where = path + ":" + std::to_string(number);
        // Malformed names are dropped before they reach the set of seen names. That set compares
        // exact spelling, so "Ben" and "ben" both stay.
        if (!IsValidName(name)) {
            engine::Log::Warning("RandomNameSelector: " + where +
                                 ": skipped, a name is ASCII letters with inner hyphens or apostrophes");
        } else if (!seen.insert(name).second) {
            engine::Log::Warning("RandomNameSelector: " + where + ": skipped repeated name " + name);
        } else {
            names.push_back(std::move(name));
        }
    }
    if (names.empty()) {
        engine::Log::Error("RandomNameSelector: " + path + ": holds no usable name; using " +
                           std::to_string(FallbackNames().size()) + " built-in names");
        return FallbackNames();
    }
    return names;
}

const std::vector<std::string>& RandomNameSelector::GetYourArrayOfNames() {
    if (pool.empty()) pool = LoadNames(engine::Content::PathOf("names.txt"));
    return pool;
}

std::vector<std::string> RandomNameSelector::ShuffleArray(std::vector<std::string> array) {
    // Fisher-Yates from the back: slot n - 1 receives a random entry of the first n and is then
    // final. Range must exclude its upper bound, as array[n] lies past the end on the first pass.
    // Lists of zero or one entry come back unchanged.
    for (int n = static_cast<int>(array.size()); n > 1; --n) {
        int k = engine::Random::Range(0, n);
        std::swap(array[n - 1], array[k]);
    }
    return array;
}

std::vector<std::string> RandomNameSelector::GetShuffledNames() {
    return ShuffleArray(GetYourArrayOfNames());
}

std::string RandomNameSelector::GetRandomUniqueName() {
    // The lower bound matters because currentIndex is public and can be set from outside; a
    // negative value leads to a reshuffle.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(shuffledNames.size())) {
        shuffledNames = GetShuffledNames();
        currentIndex = 0;
    }
    return shuffledNames[currentIndex++];
}

void RandomNameSelector::StaticFields(engine::FieldVisitor& v) {
    v.Field("currentIndex", currentIndex);
}

void RandomNameSelector::Reset() {
    shuffledNames.clear();
    currentIndex = 0;
    pool.clear();
}

}  // namespace lotbreak
