#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

// A background load in progress.
struct AsyncLoad {
    std::string scene;
    float progress = 0;  // 0 until the load takes effect, then 1
    bool isDone = false;
};

// Loads scenes by name from content/scenes. A load requested in one frame takes effect at the start
// of the next (step 2); a background load one frame later. A request for the scene already pending
// is ignored.
class SceneManager {
  public:
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    static const std::string& activeSceneName();
    static bool IsPending(const std::string& name);
    static bool HasPending();
    static int loadCount();
    // Called after a load with the scene's name; dropped when the owner is destroyed.
    static void AddSceneLoaded(Component* owner, std::function<void(const std::string&)> fn);
    // Errors of the most recent load (empty when it was clean).
    static const std::vector<std::string>& lastLoadErrors();
    // Frame step 2.
    static void ProcessPending();
    static void Reset();
};

}  // namespace engine
