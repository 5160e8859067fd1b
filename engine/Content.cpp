#include "engine/Content.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace engine {
namespace {
std::string& RootDir() {
#ifdef LOTBREAK_DEFAULT_CONTENT
    static std::string root = LOTBREAK_DEFAULT_CONTENT;
#else
    static std::string root = "content";
#endif
    return root;
}
}  // namespace

const std::string& Content::Root() {
    return RootDir();
}
void Content::SetRoot(const std::string& dir) {
    RootDir() = dir;
}

std::string Content::PathOf(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return RootDir() + "/" + relative;
}

bool Content::ReadText(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool Content::ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Report the line and column rather than the byte offset.
        size_t line = 1, col = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        error = path + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON (" +
                e.what() + ")";
        return false;
    }
    return true;
}

namespace {
struct CachedDocument {
    std::string text;
    nlohmann::json json;
};
std::map<std::string, std::unique_ptr<CachedDocument>>& Documents() {
    static std::map<std::string, std::unique_ptr<CachedDocument>> docs;
    return docs;
}
}  // namespace

const nlohmann::json* Content::ReadJsonCached(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    auto& slot = Documents()[path];
    // Reading is cheap next to parsing; comparing the text keeps an edited file from being served stale.
    if (slot && slot->text == text) return &slot->json;
    auto doc = std::make_unique<CachedDocument>();
    if (!ReadJson(path, doc->json, error)) {
        slot.reset();
        return nullptr;
    }
    doc->text = std::move(text);
    slot = std::move(doc);
    return &slot->json;
}

void Content::ClearCache() {
    Documents().clear();
}

}  // namespace engine
