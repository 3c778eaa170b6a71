#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/sdl/DrawSignature.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/Geometry.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/WindowPicture.h"

namespace engine {
class Component;
class ParticleSystem;
class SceneObject;
class UIImage;
class UIText;
class WindowOpenAnimation;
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
// makes one picture of a UIPreload list ready (or waits for it while its source
// makes it off the frame's thread).
//
// For a renderer that keeps pictures of what stands still, the interface is also
// a list of steps, one per element in drawing order, each known by the signature
// of all that its drawing reads (see BackdropCache). A window that is opening is
// one step: it is composed once at its final size into a WindowPicture, kept while
// nothing inside it changes (closed and opened again too), and drawn from it scaled
// and faded; while its content changes from frame to frame it is drawn as it is.
class InterfacePainter {
public:
    InterfacePainter(SDL_Renderer* renderer, TextureCache& textures, FontSettings fonts);
    // Draws every element, each window as it is.
    void Draw(World& world);
    // Appends a signature per step, each chained on from the last one in `steps`, so
    // that the first step is numbered steps.size() on entry.
    void Steps(World& world, std::vector<uint64_t>& steps);
    // Draws the steps from `skip` on (the earlier ones are in the frame already, from
    // a picture), opening windows from their pictures: blended straight into the
    // pixels the software target draws into when they are given, else through a
    // texture. `boundary(k)` is called before step k is drawn and once after the last
    // with the number of steps.
    void DrawSteps(World& world, SDL_Surface* canvas, size_t firstStep, size_t skip,
                   const std::function<void(size_t)>& boundary);

private:
    class Visitor;
    class StepSigner;
    class StepDrawer;
    class FullDrawer;
    // Visits the active, visible subtree in drawing order with its group alpha, clip
    // and turns; the visitor says whether to go below an object.
    void Walk(const SceneObject& object, float alpha, std::optional<SDL_Rect> clip, Visitor& visitor);
    void DrawOwn(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip);
    // The object and everything below it, as they are.
    void DrawSubtree(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip);
    // Whether the object is a window opening in a way its picture can show.
    const WindowOpenAnimation* OpeningWindow(const SceneObject& object, const std::optional<SDL_Rect>& clip) const;
    // All that the window's picture shows: its subtree but for its own scale and fade.
    uint64_t WindowSignature(const SceneObject& window);
    void DrawOpeningWindow(const SceneObject& window, const WindowOpenAnimation& opening, float alpha);
    WindowPicture Compose(const SceneObject& window);
    void ShowScaled(const WindowPicture& picture, SDL_FPoint centre, float scale, float alpha);
    // Blends the picture straight into the frame's pixels; false when they cannot be had.
    bool BlendScaled(const WindowPicture& picture, SDL_FPoint centre, float scale, float alpha);
    void Finish(World& world);
    // Makes one picture of an active UIPreload list ready; false when none was left.
    bool Preload(World& world);
    // The first picture of an active UIPreload list not made ready yet, if any.
    const std::string* NextToPreload(World& world);
    // Composes one closed window that has no picture yet: while the frame stands still
    // and nothing is left to preload, so that a first opening finds its picture made.
    void ComposeAhead(World& world);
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

    // The pictures of windows that have opened, kept while the windows exist.
    struct Opened {
        std::weak_ptr<const Component> owner;
        WindowPicture picture;
        uint64_t signature = 0;      // of what the picture shows
        uint64_t lastSignature = 0;  // in the last frame it was drawn
        uint64_t lastFrame = 0;
    };
    std::unordered_map<const WindowOpenAnimation*, Opened> opened;
    uint64_t frame = 0;  // frames drawn in steps, to tell consecutive ones
    std::unordered_map<const SceneObject*, uint64_t> windowSignatures;  // this frame's, from Steps
    SDL_Surface* targetPixels = nullptr;  // this frame's, from DrawSteps
    TexturePtr composeTarget;  // the game area's size, drawn into while a window is composed
    TexturePtr scaled;         // a window's picture scaled and faded, grown as needed
    int scaledWidth = 0, scaledHeight = 0;
};

}  // namespace engine::sdl
