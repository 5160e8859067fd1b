#include "engine/Content.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace engine {
namespace {
std::string& RootDir() {
    static std::string root = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string("content") : Content::FindRootNear(exe.parent_path().string());
    }();
    return root;
}
}  // namespace

std::string Content::FindRootNear(const std::string& programDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::path dir(programDir); !dir.empty(); dir = dir.parent_path()) {
        for (const fs::path& candidate : {dir / "share" / "lotbreak" / "content", dir / "content"})
            if (fs::is_directory(candidate / "scenes", ec)) return candidate.lexically_normal().string();
        if (dir == dir.parent_path()) break;
    }
    return "content";
}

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

bool Content::IsPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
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

namespace {
// Line and column of a byte offset, as editors count them.
std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Offset of the first bracket that opens a level deeper than `limit`, or npos. Strings are skipped, so
// brackets inside them do not count.
size_t TooDeepAt(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

bool Content::ParseJson(const std::string& text, const std::string& source, nlohmann::json& out,
                        std::string& error) {
    // Everything that walks a document (copies, loaders, object trees) recurses; a bound on nesting
    // keeps a hostile file from overflowing the stack.
    const size_t deep = TooDeepAt(text, kMaxJsonDepth);
    if (deep != std::string::npos) {
        error = source + ":" + LineAndColumn(text, deep) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = source + ":" + LineAndColumn(text, e.byte) + ": malformed JSON (" + e.what() + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        // e.g. a number beyond the range of a double
        error = source + ": unreadable JSON (" + e.what() + ")";
        return false;
    }
    return true;
}

bool Content::ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    return ParseJson(text, path, out, error);
}

namespace {
struct CachedDocument {
    std::string text;
    nlohmann::json json;
    uint64_t version = 0;
};
struct DocumentCache {
    std::map<std::string, std::unique_ptr<CachedDocument>> byPath;
    uint64_t parses = 0;  // never reset: a version is never handed out twice
};
DocumentCache& Documents() {
    static DocumentCache docs;
    return docs;
}
}  // namespace

const nlohmann::json* Content::ReadJsonCached(const std::string& path, std::string& error,
                                              uint64_t* version) {
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    auto& slot = Documents().byPath[path];
    // Reading is cheap next to parsing; comparing the text keeps an edited file from being served stale.
    if (!slot || slot->text != text) {
        auto doc = std::make_unique<CachedDocument>();
        if (!ParseJson(text, path, doc->json, error)) {
            slot.reset();
            return nullptr;
        }
        doc->text = std::move(text);
        doc->version = ++Documents().parses;
        slot = std::move(doc);
    }
    if (version) *version = slot->version;
    return &slot->json;
}

void Content::ClearCache() {
    Documents().byPath.clear();
}

}  // namespace engine
