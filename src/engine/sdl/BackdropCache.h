#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/TextureCache.h"

namespace engine::sdl {

// Pictures of the frame's first steps (the world, then the interface's elements in
// drawing order), kept while they stand still: a menu at rest under a window that
// opens is copied, not drawn again. A step is one element's drawing, known by the
// signature of all that it and the steps before it read; a picture stands for the
// steps it was taken after as long as that signature holds, and the moment anything
// in them changes (a tip mark, a switch, a text, a pressed button) they are drawn
// again. Steps are taken into a picture only once they look as they will go on
// looking: an interface picture drawn at a new size is stretched in its first frame
// and resampled after (kSettleFrames), and a turned sprite of the world coming to
// rest is made again sharp some frames later (kWorldSettleFrames). The shortest
// picture still standing is kept beside the newest: the menu under a window that
// rested long enough to be taken in is copied again once the window closes.
class BackdropCache {
public:
    static constexpr int kSettleFrames = 3;
    static constexpr int kWorldSettleFrames = 24;
    static constexpr size_t kPictures = 2;

    struct Plan {
        size_t cached = 0;        // leading steps a picture stands for; 0: draw them all
        size_t captureAfter = 0;  // take a new picture once this many steps are drawn; 0: none
    };

    explicit BackdropCache(SDL_Renderer* target) : renderer(target) {}
    // steps[k]: the signature of steps 0 to k of this frame. The viewport is the game area.
    Plan Prepare(const std::vector<uint64_t>& steps, const SDL_Rect& viewport);
    // Copies the picture the plan named into the game area.
    void Show();
    // Reads the game area as drawn so far as the picture of the first `count` steps.
    void Capture(size_t count, uint64_t signature);

private:
    struct Picture {
        TexturePtr texture;
        int width = 0, height = 0;
        size_t steps = 0;
        uint64_t signature = 0;
        bool standing = false;  // a prefix of this frame's steps
    };

    SDL_Renderer* renderer;
    std::vector<uint64_t> lastSteps;
    std::vector<int> ages;          // frames each prefix of steps has looked the same
    std::vector<Picture> pictures;  // shortest first
    const Picture* shown = nullptr;
    bool unreadable = false;
};

}  // namespace engine::sdl
