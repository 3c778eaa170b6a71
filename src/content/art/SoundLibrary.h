#pragma once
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

// Serves the audio back-end directly as its sound source.
class SoundLibrary : public engine::SoundSource {
public:
    // Every supported name, sorted.
    static const std::vector<std::string>& SoundNames();
    static bool HasSound(const std::string& name);

    // The clip called `name`, synthesised once and then served from the
    // cache; none for a name the library does not know.
    std::optional<engine::SoundClip> GenerateSound(const std::string& name);

    // The same cached clip without a copy; null for an unknown name.
    std::shared_ptr<const engine::SoundClip> Sound(const std::string& name) override;

private:
    std::unordered_map<std::string, std::shared_ptr<const engine::SoundClip>> cache;
};

}  // namespace content
