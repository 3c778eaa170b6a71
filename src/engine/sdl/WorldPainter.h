#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/sdl/Blend.h"
#include "engine/sdl/Geometry.h"
#include "engine/sdl/PlaneLook.h"
#include "engine/sdl/Raster.h"
#include "engine/sdl/TextureCache.h"

namespace engine {
class Camera;
class ParticleSystem;
class SpriteRenderer;
class World;
}  // namespace engine

namespace engine::sdl {

// The main camera's mapping from world units to the game viewport's pixels,
// taken once per frame.
struct View {
    Vec2 screenCentre;
    Vec3 eye;
    float pixelsPerUnit = 1;

    static View Of(const Camera& camera);
    SDL_FPoint ToScreen(Vec3 world) const {
        return {screenCentre.x + (world.x - eye.x) * pixelsPerUnit, screenCentre.y - (world.y - eye.y) * pixelsPerUnit};
    }
    // The local-to-screen mapping of an object with this pose, without its translation.
    Linear2 LinearPart(const Pose2D& pose) const;
};

// Draws the scene through the main camera: sprites, filled polygons and particle
// bursts, in sorting order, ties by world z (farther first) and then by creation.
// Upright untinted pictures are drawn straight from their textures. Everything
// else (turned, mirrored or tinted sprites, polygons, dissolving planes) is drawn
// from a screen-aligned raster of its own in its colours, made again when its
// scale or shape changes and repainted when its colours change: a software renderer
// copies plain upright pictures many times faster than it draws triangles or tinted
// pictures. A plane body's raster holds its shadow too. While a sprite keeps
// turning, its raster is turned rather than made again, and made again at its angle
// once that rests. Given the software target's pixels (`canvas`), it blends those
// rasters into them itself: SDL's software renderer weighs every pixel of a
// picture, clear or not, several times slower.
class WorldPainter {
public:
    WorldPainter(SDL_Renderer* renderer, TextureCache& textures);
    // The canvas is the surface the renderer draws into, or null.
    void Draw(World& world, SDL_Surface* canvas = nullptr);

private:
    // What a turned sprite or a polygon is drawn from, kept while it is drawn frame after frame.
    struct SpriteRaster {
        std::weak_ptr<const Component> owner;
        std::vector<Vec2> polygon;
        std::string sprite;
        Vec2 size;
        Linear2 toScreen{0, 0, 0, 0};  // as made
        Linear2 scale{0, 0, 0, 0};     // the mapping without the rotation, as made
        float builtRotation = 0;       // world degrees it was made at
        float lastRotation = 0;
        int steadyFrames = 0;          // frames the rotation has not changed
        Raster base;  // white coverage, times the picture
        std::optional<DissolveMask> dissolve;
        PlaneLook painted;  // what the source shows
        bool repaint = true;
        Image pixels;  // the base dissolved, in its colours
        // Plane bodies cast a soft shadow on what lies below them.
        std::optional<Raster> shadow;  // at the base's place, drawn shadowDrop pixels lower
        int shadowDrop = 0;
        // The painted pixels over their shadow, turned to the sprite's angle from the
        // one they were made at; without a canvas drawn through a texture that
        // grows, once, to fit any angle.
        TurnSource source;
        std::vector<uint32_t> turned;  // ARGB rows of shown.w pixels
        SDL_Rect shown{0, 0, 0, 0};    // where the turned picture lies from the origin
        double shownAngle = -1;        // none
        TexturePtr texture;
        bool uploaded = false;         // the texture shows what `turned` holds
        uint64_t lastFrame = 0;
    };

    void DrawSprite(const SpriteRenderer& sprite, const Pose2D& pose, const View& view);
    void DrawUpright(TextureCache::Entry& picture, const SpriteRenderer& sprite, const Pose2D& pose, const View& view);
    void DrawRastered(const SpriteRenderer& sprite, TextureCache::Entry* picture, const Pose2D& pose, const View& view,
                      const PlaneLook& look);
    void Rebuild(SpriteRaster& r, const SpriteRenderer& sprite, TextureCache::Entry* picture, const Linear2& toScreen);
    // Paints the source anew if the look changed, and says whether it did.
    bool Show(SpriteRaster& r, const SpriteRenderer& sprite, const PlaneLook& look);
    static void Turn(SpriteRaster& r, double degrees);
    // The turned picture with its top left at x, y of the viewport; faded by the
    // alpha only into a canvas.
    void DrawTurned(SpriteRaster& r, int x, int y, float alpha = 1);
    // Copies the turned picture into the texture, made or grown to fit.
    void Upload(SpriteRaster& r);
    // Takes the frame's canvas: one whose pixels are at hand in ARGB, else none.
    void UseCanvas(SDL_Surface* surface);
    void DrawParticles(const ParticleSystem& system, const Pose2D& pose, const View& view);
    // The texture, or the part of it, copied to the rectangle.
    void DrawRect(SDL_Texture* texture, SDL_FRect rect, const SDL_Rect* part = nullptr);
    void ForgetUnused();

    SDL_Renderer* renderer;
    TextureCache& textures;
    // This frame's canvas and the viewport on it; no pixels: none.
    ArgbPixels canvas;
    SDL_Rect canvasArea{0, 0, 0, 0};
    TriangleBatch batch;
    uint64_t frame = 0;
    std::unordered_map<const SpriteRenderer*, SpriteRaster> rasters;
};

}  // namespace engine::sdl
