#pragma once
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace lotbreak {

// The pool of given names for the race opponents and the league rows. Names are handed out in a
// shuffled order and never repeat until every name of the pool has been drawn once.
class RandomNameSelector {
  public:
    static std::vector<std::string> shuffledNames;
    static int currentIndex;

    static std::string GetRandomUniqueName();
    static std::vector<std::string> GetShuffledNames();
    static std::vector<std::string> ShuffleArray(std::vector<std::string> array);
    // The whole pool in file order, read from names.txt in the content folder on first use.
    static const std::vector<std::string>& GetYourArrayOfNames();

    // Reads one name a line; skips blank, malformed and repeated lines with a warning. Returns the
    // built-in fallback (and logs an error) when the file is missing or holds no usable name.
    static std::vector<std::string> LoadNames(const std::string& path);
    static const std::vector<std::string>& FallbackNames();

    static void Reset();
    // What scenario scripts read; the shuffled list is left out of dumps (it holds the whole pool).
    static void StaticFields(engine::FieldVisitor& v);

  private:
    static std::vector<std::string> pool;
};

}  // namespace lotbreak
