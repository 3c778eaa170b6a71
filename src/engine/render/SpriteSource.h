#pragma once
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Where a renderer gets the pictures named by resource path ("Texture/Screw/Red").
// The application wires the game's art into it; tests use a small fake.
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    // The picture, or null for a path the source does not know.
    virtual std::shared_ptr<const Image> Sprite(const std::string& path) = 0;
    // For nine-slice pictures (panels, buttons): the fixed border in pixels on each
    // side; the middle stretches. 0 draws the picture stretched as a whole.
    virtual int SliceBorder(const std::string& /*path*/) { return 0; }
    // Starts making the picture off the frame's thread if it takes long; true once
    // Sprite would answer at once, so that a renderer making pictures ahead can ask
    // again in a later frame instead of waiting.
    virtual bool Prepare(const std::string& /*path*/) { return true; }
};

// Where the audio back-end gets the clips named by AudioSource::clip.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // The clip, or null for a name the source does not know.
    virtual std::shared_ptr<const SoundClip> Sound(const std::string& path) = 0;
    // Whether Sound would answer at once; false while the clip is still being made,
    // so that the back-end can ask again in a later frame instead of waiting.
    virtual bool Ready(const std::string& /*path*/) { return true; }
};

}  // namespace engine
