#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SpriteSource.h"

// Every sound the game plays, synthesised on first use: the one-shots of the
// "Prefab/Sound/…" templates and the looping "Music/Background".
namespace content {

// Serves the audio back-end directly as its sound source. The music, which takes
// long to make, is made on a worker from the start, so that the first frames do
// not wait for it.
class SoundLibrary : public engine::SoundSource {
public:
    SoundLibrary();

    // Every supported name, sorted.
    static const std::vector<std::string>& SoundNames();
    static bool HasSound(const std::string& name);

    // The clip called `name`, synthesised once and then served from the
    // cache; none for a name the library does not know.
    std::optional<engine::SoundClip> GenerateSound(const std::string& name);

    // The same cached clip without a copy; null for an unknown name. Waits for a
    // clip still being made.
    std::shared_ptr<const engine::SoundClip> Sound(const std::string& name) override;
    bool Ready(const std::string& name) override;

private:
    std::unordered_map<std::string, std::shared_ptr<const engine::SoundClip>> cache;
    // Clips being made on a worker; a library going away waits for them (they read
    // nothing of it).
    std::unordered_map<std::string, std::future<engine::SoundClip>> making;
};

}  // namespace content
