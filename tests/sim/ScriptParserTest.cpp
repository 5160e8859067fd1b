/*
 * Checks how script text becomes commands, without a game world: Tokenize splits one line into
 * tokens, Parse applies that to a whole text and keeps the line numbers, and ParseValue turns a
 * single token into a typed JSON value. The quoted flag set in the first step matters in the last,
 * where it decides between text and a number or keyword.
 */
#include <gtest/gtest.h>

#include "apps/sim/ScriptParser.h"

using lotbreak::ScriptLine;
using lotbreak::ScriptParser;
using lotbreak::ScriptToken;

namespace {
// texts and quoted run in parallel, one entry per expected token.
struct TokenCase {
    std::string line;
    std::vector<std::string> texts;
    std::vector<bool> quoted;
};

TEST(ScriptParser, SplitsWordsQuotedStringsAndComments) {
    // A # starts a comment even right after a word, but is plain text inside quotes. Known escapes
    // are replaced, while an unknown one such as \q keeps its backslash. Empty quotes still yield
    // a token; a line of blanks yields none.
    const std::vector<TokenCase> cases{
        {"  tap   Car_1  ", {"tap", "Car_1"}, {false, false}},
        {"pref playerName = \"Ann Lee\"",
         {"pref", "playerName", "=", "Ann Lee"},
         {false, false, false, true}},
        {"expect log has \"say \\\"hi\\\" \\\\ # not a comment\" # a comment",
         {"expect", "log", "has", "say \"hi\" \\ # not a comment"},
         {false, false, false, true}},
        {"expect dialogue == \"two\\nlines\\r\\tend \\q\"",
         {"expect", "dialogue", "==", "two\nlines\r\tend \\q"},
         {false, false, false, true}},
        {"frames 3# comment right after a word", {"frames", "3"}, {false, false}},
        {"expect dialogue == \"\"", {"expect", "dialogue", "==", ""}, {false, false, false, true}},
        {"# only a comment", {}, {}},
        {"\t\r", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<ScriptToken> tokens;
        std::string error;
        ASSERT_TRUE(ScriptParser::Tokenize(c.line, tokens, error)) << c.line << ": " << error;
        // Has to stop the test on a mismatch, because the loop below indexes the expected lists by
        // the token count.
        ASSERT_EQ(tokens.size(), c.texts.size()) << c.line;
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].text, c.texts[i]) << c.line;
            EXPECT_EQ(tokens[i].quoted, c.quoted[i]) << c.line;
        }
    }
}

TEST(ScriptParser, MalformedLinesNameTheirLine) {
    // Every fault sits on the third line after a blank one, so a parser that did not count blank
    // lines would report 2.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"reset\n\nprint \"open", "unterminated"},
        {"reset\n\nprint \"a\"b", "after the closing quote"},
        {"reset\n\nprint ab\"c\"", "quote inside"},
        {"reset\n\n\"print\" scene", "command word"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptLine> lines;
        int errorLine = 0;
        std::string error;
        EXPECT_FALSE(ScriptParser::Parse(text, lines, errorLine, error)) << text;
        EXPECT_EQ(errorLine, 3) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
    }
}

TEST(ScriptParser, KeepsLineNumbersOfCommands) {
    std::vector<ScriptLine> lines;
    int errorLine = 0;
    std::string error;
    ASSERT_TRUE(ScriptParser::Parse("# header\nreset 5\n\n  wait 1.5 # half\nexpect scene == \"Game\"\n",
                                    lines, errorLine, error));
    ASSERT_EQ(lines.size(), 3u);
    // Comment and blank lines produce no entry but still count, so the three commands carry the
    // numbers 2, 4 and 5.
    EXPECT_EQ(lines[0].number, 2);
    EXPECT_EQ(lines[0].command, "reset");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].args[0].text, "1.5");
    EXPECT_EQ(lines[2].number, 5);
    // raw keeps the quotes as written, whereas text holds the content without them.
    EXPECT_EQ(lines[2].args[2].raw, "\"Game\"");
}

TEST(ScriptParser, ReadsValuesByTheirForm) {
    // Token fields are text, raw and quoted, in that order. The last two rows have the same text
    // as earlier ones and become strings only because they are quoted.
    const std::vector<std::pair<ScriptToken, nlohmann::json>> good{
        {{"12", "12", false}, 12},
        {{"-3", "-3", false}, -3},
        {{"+4", "+4", false}, 4},
        {{"2.5", "2.5", false}, 2.5},
        {{"-0.25", "-0.25", false}, -0.25},
        {{"1.5e2", "1.5e2", false}, 150.0},
        {{"true", "true", false}, true},
        {{"false", "false", false}, false},
        {{"null", "null", false}, nullptr},
        {{"12", "\"12\"", true}, "12"},
        {{"true", "\"true\"", true}, "true"},
    };
    for (const auto& [token, expected] : good) {
        nlohmann::json value;
        std::string error;
        ASSERT_TRUE(ScriptParser::ParseValue(token, value, error)) << token.raw << ": " << error;
        EXPECT_EQ(value, expected) << token.raw;
        // Equality alone is too weak here: the JSON library treats 12 and 12.0 as equal, so the
        // kind of value is compared as well.
        EXPECT_EQ(value.type(), expected.type()) << token.raw;
    }
    // Integers stay integers and floats need their '.': 12 and 12.0 are different kinds of value.
    nlohmann::json twelve;
    std::string error;
    ASSERT_TRUE(ScriptParser::ParseValue({"12.0", "12.0", false}, twelve, error));
    EXPECT_TRUE(twelve.is_number_float());
    // 1e5 is refused although 1.5e2 is accepted above, because a float has to contain a point. The
    // empty unquoted token is refused too.
    for (const std::string bad : {"Game", "1e5", "0x10", "nan", "inf", "1.2.3", "--1", "12abc", ""}) {
        nlohmann::json value;
        EXPECT_FALSE(ScriptParser::ParseValue({bad, bad, false}, value, error)) << bad;
    }
    // Looks at the message left by the last refused value, the empty token.
    EXPECT_NE(error.find("expected a value"), std::string::npos);
}
}  // namespace
