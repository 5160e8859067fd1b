#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The content folder (scenes, prefabs, levels, settings) and reading its JSON files.
class Content {
  public:
    static const std::string& Root();
    static void SetRoot(const std::string& dir);
    static std::string PathOf(const std::string& relative);
    // Whether a name from content (a prefab, an included scene) names a file of its folder and
    // nothing outside it: not empty, no "/" and no "..".
    static bool IsPlainName(const std::string& name);
    // The content a program in `programDir` uses when none is named: share/lotbreak/content under an
    // install prefix, else a content/ folder beside it or above it (an in-tree build); "content"
    // (relative to the working folder) when neither exists. The default root is this for the
    // running program's folder.
    static std::string FindRootNear(const std::string& programDir);
    // Reads and parses a JSON file; on failure `error` names the file and what went wrong.
    static bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error);
    // Parses JSON text from `source` (a path, or a name for the message). Never throws: malformed text,
    // a number out of range or nesting deeper than kMaxJsonDepth is an error naming source, line and
    // column.
    static bool ParseJson(const std::string& text, const std::string& source, nlohmann::json& out,
                          std::string& error);
    static constexpr int kMaxJsonDepth = 100;
    static bool ReadText(const std::string& path, std::string& out, std::string& error);
    // Like ReadJson, but keeps the parsed document while the file's text stays the same (scene files
    // are read for every level attempt). The pointer is valid until the next call for that path.
    // `version`, when given, receives a number that changes whenever the document is parsed anew, so
    // whatever was made from it can tell it is stale.
    static const nlohmann::json* ReadJsonCached(const std::string& path, std::string& error,
                                                uint64_t* version = nullptr);
    static void ClearCache();
};

}  // namespace engine
