#pragma once
#include <SDL.h>

#include <memory>
#include <optional>

#include "engine/sdl/Font.h"
#include "engine/sdl/Geometry.h"
#include "engine/sdl/TextureCache.h"

namespace engine {
class Component;
class ParticleSystem;
class SceneObject;
class UIImage;
class UIText;
class World;
}  // namespace engine

namespace engine::sdl {

// Draws every active top-level canvas, lowest sorting order first, and in each its
// images and texts in hierarchy order (depth first): sprites (nine-sliced when the
// source says so) or plain rounded rectangles, filled from the left; texts in the
// fonts, and particle bursts placed in the interface (fireworks over a window).
// Scroll lists clip their children (and skip what lies outside); held buttons
// darken; an object turned about z turns its subtree. A plain colour over the whole
// screen (a window's dim) is drawn the cheap way, as one picture. Each frame it
// makes one picture of a UIPreload list ready.
class InterfacePainter {
public:
    InterfacePainter(SDL_Renderer* renderer, TextureCache& textures, FontSettings fonts);
    void Draw(World& world);

private:
    void DrawTree(const SceneObject& object, float alpha, std::optional<SDL_Rect> clip);
    // Makes one picture of an active UIPreload list ready.
    void Preload(World& world);
    void DrawImage(const UIImage& image, float alpha);
    void DrawText(const UIText& text, float alpha);
    void DrawParticles(const ParticleSystem& system, float alpha);
    bool CoversViewport(SDL_FRect rect) const;
    void DrawScreenShade(SDL_Color color);
    void DrawSliced(TextureCache::Entry& picture, SDL_FRect rect, float borderScale, SDL_Color color);
    bool DrawExact(TextureCache::Entry& picture, SDL_FRect rect, SDL_Color color);
    void SetClip(std::optional<SDL_Rect> clip);
    // The corners turned by every turned ancestor, innermost first.
    bool PushTurn(const SceneObject& object);
    std::array<SDL_FPoint, 4> Turned(std::array<SDL_FPoint, 4> corners) const;
    Font& Fonts();
    SDL_Texture* GlyphTexture();

    SDL_Renderer* renderer;
    TextureCache& textures;
    FontSettings fontSettings;
    std::unique_ptr<Font> font;  // read on the first text
    TexturePtr glyphs;
    TriangleBatch batch;
    std::optional<SDL_Rect> currentClip;
    struct Shade {
        TexturePtr texture;
        SDL_Color color{0, 0, 0, 0};
        int width = 0, height = 0;
    } screenShade;

    float pixelsPerUnit = 0;
    // Objects turned about z turn their pictures and everything below them about
    // their rectangle's centre (a prize wheel); hits still use the upright rectangles.
    struct Turn {
        SDL_FPoint centre;
        float cosine, sine;
    };
    std::vector<Turn> turns;
};

}  // namespace engine::sdl
