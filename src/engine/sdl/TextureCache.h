#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SpriteSource.h"
#include "engine/sdl/Blend.h"
#include "engine/sdl/Raster.h"

namespace engine::sdl {

// An SDL texture that frees itself.
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Textures hold 32-bit ARGB: the software renderer has fast blending for it alone.
inline constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Copies the picture (or the part of it) into a texture of kTextureFormat.
void UpdateTexture(SDL_Texture* texture, const Image& image, const SDL_Rect* area = nullptr);

// A blended, linearly filtered texture of kTextureFormat; null (and logged) when SDL refuses.
TexturePtr MakeTexture(SDL_Renderer* renderer, int width, int height, int access);
// A static such texture holding the picture.
TexturePtr UploadImage(SDL_Renderer* renderer, const Image& image);

// The pictures named by resource path, fetched once from the sprite source, with
// their halved sizes made on demand: a picture drawn much smaller than it is
// samples a level near its drawn size, which keeps it smooth. A path the source
// does not know is logged once and drawn as nothing.
class TextureCache {
public:
    static constexpr int64_t kResamplePixelsPerFrame = 48 * 1024;

    struct Entry {
        std::shared_ptr<const Image> image;
        int width = 0, height = 0;
        int sliceBorder = 0;
        bool opaque = false;  // no transparent pixel at all

    private:
        friend class TextureCache;
        std::unique_ptr<MipChain> mips;
        std::vector<TexturePtr> levels;  // textures of the mip levels made so far
        std::vector<std::vector<uint32_t>> levelWords;  // their ARGB pixels, once asked for
        struct Sized {
            int width, height;
            TexturePtr texture;  // null while the size has been asked for in one frame only
            std::vector<uint32_t> words;  // its ARGB pixels
            uint64_t lastFrame;
        };
        std::vector<Sized> sized;
    };

    TextureCache(SDL_Renderer* renderer, std::shared_ptr<SpriteSource> sprites);
    // Null when there is no such picture.
    Entry* Find(const std::string& path);
    // Whether the path has been looked for already.
    bool Has(const std::string& path) const { return entries.contains(path) || missing.contains(path); }
    // Whether Find would answer without waiting for the picture to be made; asks the
    // source to start making it when not.
    bool Prepare(const std::string& path) { return Has(path) || !sprites || sprites->Prepare(path); }
    MipChain& Mips(Entry& entry);
    // The texture to draw the picture with when one screen pixel covers this many of its pixels.
    SDL_Texture* Texture(Entry& entry, float texelsPerPixel);
    // A texture of exactly width x height pixels, to be copied rather than stretched:
    // a software renderer stretches a picture anew every frame, which for a backdrop
    // costs more than the rest of the frame. Pictures are resampled once a size has
    // been asked for in two frames running; before that (and for a size that changes
    // every frame, as in a scale animation) null, and the caller stretches. A frame
    // resamples about kResamplePixelsPerFrame pixels at most (one picture at least):
    // a screen that shows many pictures at new sizes at once, as the menu's first
    // frames do, has the rest stretched until their turn in the frames after.
    SDL_Texture* Exact(Entry& entry, int width, int height);
    // The pixels of the texture Exact gave for this size, for a renderer that blends
    // into its target itself; none when Exact gave none.
    ArgbPixels ExactPixels(Entry& entry, int width, int height);
    // Whether a picture drawn in this frame so far waits for its turn to be
    // resampled: what is drawn now does not look as it will go on looking.
    bool Resampling() const { return waiting; }
    // Whether this frame has resampled pictures already.
    bool ResampledThisFrame() const { return resampledPixels > 0; }
    // Forgets the resampled pictures that the frame now ending did not ask for. A
    // frame partly copied from a picture of an earlier one keeps those already made:
    // what it copied still stands on them.
    void EndFrame(bool keepMade = false);

private:
    TexturePtr Upload(const Entry& entry, const Image& image);

    SDL_Renderer* renderer;
    std::shared_ptr<SpriteSource> sprites;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_set<std::string> missing;
    uint64_t frame = 0;
    int64_t resampledPixels = 0;  // in this frame
    bool waiting = false;         // in this frame
};

}  // namespace engine::sdl
