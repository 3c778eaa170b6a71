#include "engine/sdl/BackdropCache.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/io/Log.h"

namespace engine::sdl {

BackdropCache::Plan BackdropCache::Prepare(const std::vector<uint64_t>& steps, const SDL_Rect& viewport) {
    ages.resize(steps.size(), 0);
    size_t settled = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        // Signatures chain, so a step that matches last frame's has an unchanged prefix.
        ages[k] = k < lastSteps.size() && lastSteps[k] == steps[k] ? ages[k] + 1 : 0;
        if (ages[k] >= (k == 0 ? kWorldSettleFrames : kSettleFrames) && settled == k) settled = k + 1;
    }
    lastSteps = steps;
    Plan plan;
    shown = nullptr;
    for (Picture& p : pictures) {
        p.standing = p.width == viewport.w && p.height == viewport.h && p.steps <= steps.size() &&
                     steps[p.steps - 1] == p.signature;
        if (p.standing) {
            shown = &p;
            plan.cached = p.steps;
        }
    }
    if (settled > plan.cached && !unreadable) plan.captureAfter = settled;
    return plan;
}

void BackdropCache::Show() {
    if (!shown) return;
    const SDL_Rect whole{0, 0, shown->width, shown->height};
    SDL_RenderCopy(renderer, shown->texture.get(), &whole, &whole);
}

void BackdropCache::Capture(size_t count, uint64_t signature) {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    // Pictures of other steps serve no more; of those standing the shortest stays.
    std::erase_if(pictures, [](const Picture& p) { return !p.standing; });
    if (pictures.size() >= kPictures) pictures.resize(kPictures - 1);
    shown = nullptr;
    Picture p{MakeTexture(renderer, view.w, view.h, SDL_TEXTUREACCESS_STREAMING), view.w, view.h, count, signature, true};
    if (!p.texture) return;
    // A picture covers every pixel of the area: a copy, not a blend.
    SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_NONE);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(p.texture.get(), nullptr, &pixels, &pitch) != 0) return;
    const bool read = SDL_RenderReadPixels(renderer, nullptr, kTextureFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(p.texture.get());
    if (!read) {
        // Said once: the frames are drawn in full from then on.
        Log::Write(fmt::format("cannot read the frame back to keep a picture of it: {}", SDL_GetError()));
        unreadable = true;
        return;
    }
    pictures.push_back(std::move(p));
}

}  // namespace engine::sdl
