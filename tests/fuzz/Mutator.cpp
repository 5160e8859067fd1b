/*
 * Turns an input into a damaged or extreme variant, with every choice drawn from one seeded
 * generator. Text mutation edits raw bytes and may leave anything behind, while value mutation
 * parses the JSON, overwrites whole nodes and writes it out again. Input that does not parse goes
 * from the second way to the first. Since all draws share one stream, adding, removing or
 * reordering a draw changes every later case of a seed.
 */
#include "Mutator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
// The first nine entries are the ones that replace a number in MutateOnce, which picks below 9, so
// new tokens belong after them.
const char* const kTokens[] = {
    "1e400",
    "-1e400",
    "2147483647",
    "-2147483648",
    "9223372036854775808",
    "-1",
    "0",
    "1e-400",
    "NaN",
    "null",
    "true",
    "\"\"",
    "[]",
    "{}",
    "\"\\u0000\"",
    "\"\\ud800\"",
    "\\",
    "\"",
    ",",
    ":",
    "[",
    "{",
    "]",
    "}",
    "400000",
    "\"Forward\"",
    "0.5",
    "\n",
    "\"ref\"",
    "\"prefab\"",
    "\"include\"",
    "\"name\"",
    "\"children\"",
    "\t",
    "#",
};
}

Mutator::Mutator(uint64_t seed) : rng_(seed) {}

size_t Mutator::Pick(size_t count) {
    // A count of 0 gives 0 without using a draw, which lets callers pass an empty remainder.
    return count == 0 ? 0 : static_cast<size_t>(rng_() % count);
}

std::string Mutator::Mutate(const std::string& input, const std::string& other) {
    std::string s = input;
    const size_t rounds = 1 + Pick(4);
    for (size_t i = 0; i < rounds; ++i) MutateOnce(s, other);
    return s;
}

void Mutator::MutateOnce(std::string& s, const std::string& other) {
    const size_t at = Pick(s.size() + 1);
    switch (Pick(7)) {
        case 0:  // flip a byte
            if (!s.empty()) s[Pick(s.size())] = static_cast<char>(rng_());
            break;
        case 1:  // cut a span
            // The position may equal the size; the inner pick is then 0 and erasing one character
            // at the end removes nothing.
            if (!s.empty()) s.erase(at, 1 + Pick(std::min<size_t>(64, s.size() - std::min(at, s.size()))));
            break;
        case 2:  // repeat a span
            if (!s.empty()) {
                const size_t from = Pick(s.size()), len = 1 + Pick(std::min<size_t>(64, s.size() - from));
                s.insert(at, s.substr(from, len));
            }
            break;
        case 3:  // a known troublemaker
            s.insert(at, kTokens[Pick(std::size(kTokens))]);
            break;
        case 4:  // replace a number with a troublemaker
        {
            auto digit = std::find_if(s.begin() + static_cast<long>(at), s.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
            if (digit == s.end()) break;
            auto end =
                std::find_if(digit, s.end(), [](char c) { return !(c >= '0' && c <= '9') && c != '.'; });
            // The search may start inside a number: from the 4 of 2147, only 47 is replaced. A
            // minus sign in front stays.
            s.replace(digit, end, kTokens[Pick(9)]);
            break;
        }
        case 5:  // splice a piece of another input
            if (!other.empty()) {
                const size_t from = Pick(other.size()),
                             len = 1 + Pick(std::min<size_t>(256, other.size() - from));
                s.insert(at, other.substr(from, len));
            }
            break;
        default:  // nest
        {
            // Half the nestings are 1 to 8 deep and half 1 to 200, and none is closed.
            const size_t depth = 1 + Pick(Pick(2) ? 8 : 200);
            s.insert(at, std::string(depth, Pick(2) ? '[' : '{'));
            break;
        }
    }
}

std::string Mutator::MutateValues(const std::string& input) {
    nlohmann::json doc = nlohmann::json::parse(input, nullptr, false);
    if (doc.is_discarded()) return Mutate(input, input);
    const size_t rounds = 1 + Pick(3);
    for (size_t r = 0; r < rounds; ++r) {
        // Collected afresh each round, because overwriting a container frees its children and
        // would leave old pointers dangling. The root is in the list, so the whole document can
        // become a single value.
        std::vector<nlohmann::json*> nodes;
        std::vector<nlohmann::json*> stack{&doc};
        while (!stack.empty()) {
            nlohmann::json* n = stack.back();
            stack.pop_back();
            nodes.push_back(n);
            if (n->is_structured())
                for (auto& child : *n) stack.push_back(&child);
        }
        nlohmann::json& victim = *nodes[Pick(nodes.size())];
        switch (Pick(10)) {
            case 0:
                victim = 1e300;
                break;
            case 1:
                victim = -2147483648LL;
                break;
            case 2:
                victim = 2147483647;
                break;
            case 3:
                victim = -1;
                break;
            case 4:
                victim = "?";
                break;
            case 5:
                victim = nullptr;
                break;
            case 6:
                victim = nlohmann::json::array();
                break;
            case 7:
                victim = nlohmann::json::object();
                break;
            case 8:
                victim = 400000.5;
                break;
            default:  // a copy of another node of the document
            {
                // Copied out first, since the source may lie inside the victim or contain it.
                nlohmann::json copy = *nodes[Pick(nodes.size())];
                victim = std::move(copy);
                break;
            }
        }
    }
    return doc.dump(1);
}
