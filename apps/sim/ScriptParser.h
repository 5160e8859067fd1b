#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lotbreak {

// One word of a script line. `text` is unquoted; `raw` is the word as written (for messages).
struct ScriptToken {
    std::string text;
    std::string raw;
    bool quoted = false;
};

// One command line of a script: the command word and the words after it.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<ScriptToken> args;
    std::string source;  // the line as written, comment removed
};

// Splits scenario scripts into command lines and reads their values.
class ScriptParser {
  public:
    // Lines that are empty or only a comment are dropped. On a malformed line returns false with
    // `errorLine` and `error` set.
    static bool Parse(const std::string& text, std::vector<ScriptLine>& lines, int& errorLine,
                      std::string& error);
    // Words separated by blanks; "quoted strings" (with \" \\ \n \r \t) form one word; `#` outside quotes
    // starts a comment.
    static bool Tokenize(const std::string& line, std::vector<ScriptToken>& tokens, std::string& error);
    // An integer, a float (with a '.'), true/false, null or a quoted string.
    static bool ParseValue(const ScriptToken& token, nlohmann::json& value, std::string& error);
};

}  // namespace lotbreak
