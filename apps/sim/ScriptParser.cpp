/*
 * Turns script text into command lines, and single words into JSON values. Parse cuts the text at
 * newlines, lets Tokenize split each line into words and keeps the lines that have some, numbered
 * from 1 as in the script. Tokenize hands a word that starts with a quote to ReadQuoted, which
 * moves the shared index past it. ParseValue is a separate step for whoever needs a value, and it
 * relies on the token's quoted flag to tell the string "5" from the number 5. Nothing is kept
 * between calls; a failure comes back as false with a message.
 */
#include "apps/sim/ScriptParser.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace lotbreak {
namespace {
// Counting '\r' as blank lets scripts with CRLF line ends work, since getline leaves the '\r' on
// the line.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The character a backslash escape stands for, or 0 when the pair is no escape (kept as written).
char Unescaped(char c) {
    switch (c) {
        case '"':
        case '\\':
            return c;
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return 0;
    }
}

// Enters with `i` on the opening quote and on success leaves it just past the closing one. `text`
// collects the decoded characters, `raw` the slice with both quotes.
bool ReadQuoted(const std::string& line, size_t& i, ScriptToken& token, std::string& error) {
    const size_t start = i++;
    while (i < line.size()) {
        char c = line[i];
        // An escaped \" is consumed here, so it never reaches the closing-quote test below. An
        // unknown pair such as \q falls through: the backslash is added as it stands and the q
        // follows in the next round.
        if (c == '\\' && i + 1 < line.size()) {
            const char escaped = Unescaped(line[i + 1]);
            if (escaped) {
                token.text += escaped;
                i += 2;
                continue;
            }
        }
        if (c == '"') {
            ++i;
            // `"a"b` is an error, while `"a"#note` is a string followed by a comment.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error = "text right after the closing quote of " + line.substr(start, i - start);
                return false;
            }
            token.raw = line.substr(start, i - start);
            token.quoted = true;
            return true;
        }
        token.text += c;
        ++i;
    }
    error = "unterminated quoted string " + line.substr(start);
    return false;
}

bool ParseInteger(const std::string& s, int64_t& out) {
    const char* begin = s.data();
    if (!s.empty() && s[0] == '+') ++begin;
    // from_chars takes no leading '+', hence the skip above. The whole word must be used up: 12a
    // stops at the a and fails. 99999999999999999999 is out of range and, having no '.', is not
    // taken as a float either.
    auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && begin != s.data() + s.size();
}

bool ParseFloat(const std::string& s, double& out) {
    // The '.' is what marks a float: 1.0e5 passes, 1e5 does not.
    if (s.empty() || s.find('.') == std::string::npos) return false;
    // Only plain decimal notation: no hex, inf or nan words.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // 1.0e999 fails through errno, 1.2.3 because strtod stops at the second dot.
    return errno == 0 && end == s.c_str() + s.size();
}
}  // namespace

bool ScriptParser::Tokenize(const std::string& line, std::vector<ScriptToken>& tokens, std::string& error) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        ScriptToken token;
        if (line[i] == '"') {
            if (!ReadQuoted(line, i, token, error)) return false;
        } else {
            const size_t start = i;
            // A '#' ends the word even without a blank, so `wait 5#note` has the argument 5.
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote inside the word " + line.substr(start, i - start + 1) +
                            " (quoted strings stand alone)";
                    return false;
                }
                ++i;
            }
            token.text = token.raw = line.substr(start, i - start);
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

bool ScriptParser::Parse(const std::string& text, std::vector<ScriptLine>& lines, int& errorLine,
                         std::string& error) {
    lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::vector<ScriptToken> tokens;
        if (!Tokenize(raw, tokens, error)) {
            errorLine = number;
            return false;
        }
        if (tokens.empty()) continue;
        if (tokens[0].quoted) {
            errorLine = number;
            error = "a line starts with a command word, not with " + tokens[0].raw;
            return false;
        }
        ScriptLine line;
        line.number = number;
        line.command = tokens[0].text;
        line.args.assign(tokens.begin() + 1, tokens.end());
        line.source = raw.substr(0, raw.find_last_not_of(" \t\r") + 1);
        lines.push_back(std::move(line));
    }
    return true;
}

bool ScriptParser::ParseValue(const ScriptToken& token, nlohmann::json& value, std::string& error) {
    const std::string& t = token.text;
    if (token.quoted) {
        value = t;
        return true;
    }
    int64_t i = 0;
    double d = 0;
    if (t == "true" || t == "false") {
        value = t == "true";
    } else if (t == "null") {
        value = nullptr;
    } else if (ParseInteger(t, i)) {
        value = i;
    } else if (ParseFloat(t, d)) {
        value = d;
    } else {
        error =
            "expected a value (an integer, a float with a '.', true, false, null or a \"quoted string\"), "
            "got " +
            token.raw;
        return false;
    }
    return true;
}

}  // namespace lotbreak
