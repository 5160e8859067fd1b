#pragma once
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// Where sound goes: the null backend only records; the window's backend makes sound.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void OnPlay(AudioSource& source, const std::string& clip, bool oneShot) = 0;
    virtual void OnStop(AudioSource& source) = 0;
    virtual void OnVolume(AudioSource& source) = 0;
};

class Audio {
  public:
    // Clip names played since the last reset, oldest first (the runner's `sounds`).
    static const std::vector<std::string>& Played();
    static void Record(const std::string& clip);
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* backend();
    // Length of a clip: content/audio.json {"clips": {"name": seconds}}, else 1 s.
    static double ClipDuration(const std::string& clip);
    static void Reset();
};

}  // namespace engine
