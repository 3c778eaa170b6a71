/*
 * Turns pictures into SDL textures and keeps them by resource path, both at halving sizes and at
 * exact drawn sizes. A caller gets an entry from Find, then asks Texture for a halved level or
 * Exact for a given size; ExactPixels hands out the ARGB words of what those two have already
 * made. The frame counter and the resampling budget are shared by the entries, so EndFrame has to
 * follow a frame's drawing: it drops unused sizes and renews the budget.
 */
#include "engine/sdl/TextureCache.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/io/Log.h"

namespace engine::sdl {

TexturePtr MakeTexture(SDL_Renderer* renderer, int width, int height, int access) {
    TexturePtr texture(SDL_CreateTexture(renderer, kTextureFormat, access, width, height));
    if (!texture) {
        Log::Write(fmt::format("cannot create a {} x {} texture: {}", width, height, SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

TexturePtr UploadImage(SDL_Renderer* renderer, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    TexturePtr texture = MakeTexture(renderer, image.width, image.height, SDL_TEXTUREACCESS_STATIC);
    if (texture) UpdateTexture(texture.get(), image);
    return texture;
}

namespace {
// The part of the picture as ARGB words, rows of its width.
std::vector<uint32_t> ArgbWords(const Image& image, const SDL_Rect& r) {
    std::vector<uint32_t> pixels(size_t(r.w) * size_t(r.h));
    for (int y = 0; y < r.h; ++y) {
        // Colours move from RGBA bytes to one word with alpha on top: 255, 128, 0, 255 becomes
        // 0xFFFF8000.
        const uint8_t* src = image.Pixel(r.x, r.y + y);
        for (int x = 0; x < r.w; ++x, src += 4)
            pixels[size_t(y) * size_t(r.w) + size_t(x)] =
                uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
    }
    return pixels;
}

std::vector<uint32_t> ArgbWords(const Image& image) { return ArgbWords(image, {0, 0, image.width, image.height}); }
}  // namespace

// The area is both the part read from the image and the place written in the texture, so the two
// must share one layout. The pitch is that of the packed part, not of the whole image.
void UpdateTexture(SDL_Texture* texture, const Image& image, const SDL_Rect* area) {
    const SDL_Rect r = area ? *area : SDL_Rect{0, 0, image.width, image.height};
    SDL_UpdateTexture(texture, &r, ArgbWords(image, r).data(), r.w * 4);
}

namespace {
bool Opaque(const Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* r, std::shared_ptr<SpriteSource> s) : renderer(r), sprites(std::move(s)) {}

// Null for an empty path or one without a usable picture. Failures are remembered, so the source
// is asked and the log written once per path.
TextureCache::Entry* TextureCache::Find(const std::string& path) {
    if (auto it = entries.find(path); it != entries.end()) return &it->second;
    if (path.empty() || missing.contains(path)) return nullptr;
    std::shared_ptr<const Image> image = sprites ? sprites->Sprite(path) : nullptr;
    if (!image || image->width <= 0 || image->height <= 0) {
        Log::Write(fmt::format("no picture for sprite \"{}\": drawn as nothing", path));
        missing.insert(path);
        return nullptr;
    }
    // Added only once the picture has passed the checks, so a failure leaves no half-filled entry
    // behind.
    Entry& e = entries[path];
    e.width = image->width;
    e.height = image->height;
    e.sliceBorder = sprites->SliceBorder(path);
    e.opaque = Opaque(*image);
    e.image = std::move(image);
    return &e;
}

MipChain& TextureCache::Mips(Entry& e) {
    if (!e.mips) e.mips = std::make_unique<MipChain>(e.image);
    return *e.mips;
}

TexturePtr TextureCache::Upload(const Entry& e, const Image& image) {
    TexturePtr texture = UploadImage(renderer, image);
    // Copying beats blending, and an opaque picture looks the same either way.
    if (e.opaque && texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    return texture;
}

SDL_Texture* TextureCache::Texture(Entry& e, float texelsPerPixel) {
    MipChain& mips = Mips(e);
    const size_t index = mips.LevelFor(texelsPerPixel);
    if (e.levels.size() <= index) e.levels.resize(index + 1);
    if (!e.levels[index]) e.levels[index] = Upload(e, mips.Level(index));
    return e.levels[index].get();
}

// Null until the size has been asked for in two frames running, so a picture whose size changes
// every frame is not resampled each time. A size that equals a halved level skips the wait.
SDL_Texture* TextureCache::Exact(Entry& e, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const float texelsPerPixel = float(e.width) / float(width);
    const Image& level = Mips(e).Level(Mips(e).LevelFor(texelsPerPixel));
    if (level.width == width && level.height == height) return Texture(e, texelsPerPixel);
    auto it = std::find_if(e.sized.begin(), e.sized.end(),
                           [&](const Entry::Sized& s) { return s.width == width && s.height == height; });
    if (it == e.sized.end()) {
        e.sized.push_back({width, height, nullptr, {}, frame});
        return nullptr;
    }
    if (!it->texture && it->lastFrame != frame) {
        // Tested before the work, not against this picture's size: the last one may overshoot the
        // budget, but one larger than the whole budget still gets made.
        if (resampledPixels < kResamplePixelsPerFrame) {
            const Image picture = Resample(Mips(e), width, height);
            it->texture = Upload(e, picture);
            it->words = ArgbWords(picture);
            resampledPixels += int64_t(width) * height;
        } else {
            waiting = true;
        }
    }
    // Set after the test above, which needs the earlier frame; it also carries a waiting size past
    // EndFrame to try again.
    it->lastFrame = frame;
    return it->texture.get();
}

// Makes no texture: the result is empty until Texture or Exact has made this size. The words stay
// in the cache, and those of a resampled size go when EndFrame drops it.
ArgbPixels TextureCache::ExactPixels(Entry& e, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    MipChain& mips = Mips(e);
    const size_t index = mips.LevelFor(float(e.width) / float(width));
    const Image& level = mips.Level(index);
    if (level.width == width && level.height == height) {
        if (index >= e.levels.size() || !e.levels[index]) return {};
        if (e.levelWords.size() <= index) e.levelWords.resize(index + 1);
        if (e.levelWords[index].empty()) e.levelWords[index] = ArgbWords(level);
        return {e.levelWords[index].data(), width, height, width * int(sizeof(uint32_t))};
    }
    for (Entry::Sized& s : e.sized)
        if (s.width == width && s.height == height && s.texture)
            return {s.words.data(), width, height, width * int(sizeof(uint32_t))};
    return {};
}

// With keepMade, sizes that have a texture survive a frame without being asked for; those still
// waiting are dropped regardless.
void TextureCache::EndFrame(bool keepMade) {
    for (auto& [path, e] : entries)
        std::erase_if(e.sized,
                      [&](const Entry::Sized& s) { return s.lastFrame != frame && !(keepMade && s.texture); });
    ++frame;
    resampledPixels = 0;
    waiting = false;
}

}  // namespace engine::sdl
