#include "engine/sdl/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/sdl/Particles.h"
#include "engine/ui/UI.h"

namespace engine::sdl {
namespace {
struct Drawable {
    const Graphic* graphic;
    Pose2D pose;
    int sortingOrder;
    uint64_t serial;
    size_t index;  // among its object's components
};

void Collect(const SceneObject& o, std::vector<Drawable>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    const auto& components = o.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        const Component* c = components[i].get();
        if (!c->Enabled()) continue;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c))
            out.push_back({s, o.WorldPose(), s->sortingOrder, o.Serial(), i});
        else if (auto* p = dynamic_cast<const ParticleSystem*>(c))
            out.push_back({p, o.WorldPose(), p->sortingOrder, o.Serial(), i});
    }
    for (const SceneObject* child : o.Children()) Collect(*child, out);
}

bool DrawsBefore(const Drawable& a, const Drawable& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.pose.position.z != b.pose.position.z) return a.pose.position.z > b.pose.position.z;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.index < b.index;
}

// Whether a cache entry still belongs to the component at this address.
bool Owns(const std::weak_ptr<const Component>& owner, const Component& c) { return owner.lock().get() == &c; }

std::pair<Vec2, Vec2> Bounds(const std::vector<Vec2>& polygon) {
    Vec2 lo = polygon[0], hi = polygon[0];
    for (Vec2 p : polygon) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

// The longer side in local units: the dissolve's blotches scale with it.
float LocalSize(const SpriteRenderer& sprite) {
    if (sprite.polygon.empty()) return std::max(sprite.size.x, sprite.size.y);
    const auto [lo, hi] = Bounds(sprite.polygon);
    return std::max(hi.x - lo.x, hi.y - lo.y);
}

constexpr SDL_FRect kWholeTexture{0, 0, 1, 1};

// A world rotation as a clockwise screen angle in [0, 360) (the screen's y points
// down); 0 for a turn too small to see (about a tenth of a pixel across a plate).
double ScreenAngle(float worldDegrees) {
    double a = std::fmod(-double(worldDegrees), 360.0);
    if (a < 0) a += 360;
    constexpr double kUnseen = 0.05;
    return a < kUnseen || a > 360 - kUnseen ? 0 : a;
}

// Whether turning the picture from one screen angle to the other moves any of it by
// a quarter of a pixel or more: a plate coming to rest swings by less for many frames,
// and turning it anew for each would show nothing new.
bool MovesAPixel(const TurnSource& picture, double degrees, double shownDegrees) {
    double apart = std::fabs(degrees - shownDegrees);
    apart = std::min(apart, 360 - apart);
    constexpr double kSeen = 0.25;
    return apart * kDegToRad * picture.Reach() >= kSeen;
}

// Frames an angle must rest before a turned raster is made anew at it.
constexpr int kSteadyFrames = 20;

// The look of a plane body, in local units: a darker rim inside its outline and a
// soft shadow below it.
constexpr float kPlaneRim = 0.05f;
constexpr float kRimDarkening = 0.22f;
constexpr float kShadowDrop = 0.08f;
constexpr float kShadowBlur = 0.05f;
constexpr float kShadowOpacity = 0.25f;

bool IsPlaneBody(const SpriteRenderer& sprite) {
    return !sprite.polygon.empty() && sprite.material && sprite.material->Path() == kPlaneMaterial;
}

// Local lengths to pixels, whole and within limits.
int Pixels(float local, const Linear2& toScreen, int most) {
    const float pixelsPerUnit = std::sqrt(std::fabs(toScreen.xx * toScreen.yy - toScreen.xy * toScreen.yx));
    return std::clamp(int(std::lround(local * pixelsPerUnit)), 1, most);
}
}  // namespace

View View::Of(const Camera& camera) {
    const Vec2 size = camera.GetWorld().ScreenSize();
    return {{size.x / 2, size.y / 2}, camera.Object().Position(), camera.PixelsPerUnit()};
}

Linear2 View::LinearPart(const Pose2D& pose) const {
    const float r = pose.rotation * kDegToRad;
    const float c = std::cos(r) * pixelsPerUnit, s = std::sin(r) * pixelsPerUnit;
    // Local to world turns and scales; world to screen scales and turns y down.
    return {c * pose.scale.x, -s * pose.scale.y, -s * pose.scale.x, -c * pose.scale.y};
}

WorldPainter::WorldPainter(SDL_Renderer* r, TextureCache& t) : renderer(r), textures(t) {}

void WorldPainter::Draw(World& world, SDL_Surface* surface) {
    ++frame;
    UseCanvas(surface);
    if (const Camera* camera = world.MainCamera()) {
        const View view = View::Of(*camera);
        std::vector<Drawable> drawables;
        // Interface trees are the interface painter's, particle bursts in them too.
        for (const SceneObject* top : world.TopLevelObjects())
            if (!top->GetComponent<Canvas>()) Collect(*top, drawables);
        std::stable_sort(drawables.begin(), drawables.end(), DrawsBefore);
        for (const Drawable& d : drawables) {
            if (auto* sprite = dynamic_cast<const SpriteRenderer*>(d.graphic))
                DrawSprite(*sprite, d.pose, view);
            else
                DrawParticles(static_cast<const ParticleSystem&>(*d.graphic), d.pose, view);
        }
    }
    ForgetUnused();
}

void WorldPainter::DrawSprite(const SpriteRenderer& sprite, const Pose2D& pose, const View& view) {
    const PlaneLook look = LookOf(sprite.color, sprite.material.get());
    if (look.Gone() || look.body.a <= 0) return;
    TextureCache::Entry* picture = sprite.sprite.empty() ? nullptr : textures.Find(sprite.sprite);
    if (sprite.polygon.empty()) {
        if (!picture) return;
        // Tints are painted into rasters too: a software renderer blends a tinted texture slowly.
        if (!look.Dissolving() && look.body == Color(1, 1, 1, 1) && view.LinearPart(pose).Upright())
            return DrawUpright(*picture, sprite, pose, view);
    }
    DrawRastered(sprite, picture, pose, view, look);
}

void WorldPainter::DrawUpright(TextureCache::Entry& picture, const SpriteRenderer& sprite, const Pose2D& pose,
                               const View& view) {
    const SDL_FPoint centre = view.ToScreen(pose.position);
    const float w = sprite.size.x * pose.scale.x * view.pixelsPerUnit;
    const float h = sprite.size.y * pose.scale.y * view.pixelsPerUnit;
    if (w <= 0 || h <= 0) return;
    // Whole pixels at a size the texture has exactly: a copy, not a stretch.
    const int width = int(std::lround(w)), height = int(std::lround(h));
    if (SDL_Texture* exact = textures.Exact(picture, width, height)) {
        const float x = std::round(centre.x - w / 2), y = std::round(centre.y - h / 2);
        // Into a canvas it is blended here, to the same bits: SDL's copy weighs every
        // pixel one at a time, clear or not.
        if (const ArgbPixels pixels = textures.ExactPixels(picture, width, height); canvas.pixels && pixels.pixels) {
            SDL_RenderFlush(renderer);  // what was drawn before lies below
            return BlendOnto(pixels, canvas, canvasArea.x + int(x), canvasArea.y + int(y), canvasArea);
        }
        return DrawRect(exact, {x, y, float(width), float(height)});
    }
    DrawRect(textures.Texture(picture, float(picture.width) / w), {centre.x - w / 2, centre.y - h / 2, w, h});
}

void WorldPainter::DrawRastered(const SpriteRenderer& sprite, TextureCache::Entry* picture, const Pose2D& pose,
                                const View& view, const PlaneLook& look) {
    Pose2D unturned = pose;
    unturned.rotation = 0;
    const Linear2 scale = view.LinearPart(unturned);
    SpriteRaster& r = rasters[&sprite];
    const bool stale = !Owns(r.owner, sprite) || r.polygon != sprite.polygon || r.sprite != sprite.sprite ||
                       r.size != sprite.size || !r.scale.Near(scale);
    r.steadyFrames = pose.rotation == r.lastRotation ? r.steadyFrames + 1 : 0;
    r.lastRotation = pose.rotation;
    // A swinging plate changes its angle every frame: making its raster again each time
    // cost more than all the rest of the frame, so meanwhile the raster made at an
    // earlier angle is turned. Once the angle rests it is made anew, sharp.
    double turn = ScreenAngle(pose.rotation - r.builtRotation);
    if (stale || (turn != 0 && r.steadyFrames >= kSteadyFrames)) {
        Rebuild(r, sprite, picture, view.LinearPart(pose));
        r.scale = scale;
        r.builtRotation = pose.rotation;
        turn = 0;
    }
    r.lastFrame = frame;
    // A shadowless picture shown upright fades in the blend, to the same bits as
    // repainted at that alpha: a layer coming into view fades dozens of them at once.
    // A shadow is one picture with its plate, so a plate's fade is painted.
    const bool fadeInBlend = canvas.pixels && !r.shadow && !look.Dissolving() && turn == 0 && r.shownAngle <= 0;
    PlaneLook painted = look;
    if (fadeInBlend) painted.body.a = 1;
    if (Show(r, sprite, painted)) r.shownAngle = -1;
    if (r.shownAngle < 0 || MovesAPixel(r.source, turn, r.shownAngle)) {
        Turn(r, turn);
        r.shownAngle = turn;
    }
    // Whole pixels: a sprite that only moves keeps its raster exactly.
    const SDL_FPoint origin = view.ToScreen(pose.position);
    DrawTurned(r, int(std::round(origin.x)) + r.shown.x, int(std::round(origin.y)) + r.shown.y,
               fadeInBlend ? look.body.a : 1);
}

void WorldPainter::Rebuild(SpriteRaster& r, const SpriteRenderer& sprite, TextureCache::Entry* picture,
                           const Linear2& toScreen) {
    r.owner = sprite.weak_from_this();
    r.polygon = sprite.polygon;
    r.sprite = sprite.sprite;
    r.size = sprite.size;
    r.toScreen = toScreen;
    if (sprite.polygon.empty()) {
        const Vec2 half = sprite.size * 0.5f;
        r.base = CoverRectangle(half * -1.0f, half, toScreen);
        Paint(r.base, textures.Mips(*picture), half * -1.0f, half, toScreen);
    } else {
        r.base = CoverPolygon(sprite.polygon, toScreen);
        // A textured polygon shows its picture stretched over its bounding box.
        const auto [lo, hi] = Bounds(sprite.polygon);
        if (picture) Paint(r.base, textures.Mips(*picture), lo, hi, toScreen);
    }
    r.shadow.reset();
    if (IsPlaneBody(sprite)) {
        DarkenRim(r.base, Pixels(kPlaneRim, toScreen, 6), kRimDarkening);
        r.shadow = Shadow(r.base, kShadowOpacity, Pixels(kShadowBlur, toScreen, 6));
        r.shadowDrop = Pixels(kShadowDrop, toScreen, 10);
    }
    r.dissolve.reset();
    r.repaint = true;
}

bool WorldPainter::Show(SpriteRaster& r, const SpriteRenderer& sprite, const PlaneLook& look) {
    if (!r.repaint && r.painted == look) return false;
    if (look.Dissolving()) {
        if (!r.dissolve) r.dissolve.emplace(r.base, r.toScreen, LocalSize(sprite));
        r.dissolve->Paint(look, r.pixels);
        r.source = TurnSource(r.pixels, r.base.left, r.base.top);
    } else {
        // A layer fading in is repainted every frame: tinted as it is laid out for turning.
        r.source = TurnSource(r.base.image, r.base.left, r.base.top, look.body);
    }
    // The shadow fades with the plane and goes as the plane dissolves.
    if (r.shadow)
        r.source.AddShadow(r.shadow->image, r.shadow->left, r.shadow->top, r.shadowDrop,
                           look.body.a * (1 - look.dissolve));
    r.painted = look;
    r.repaint = false;
    return true;
}

void WorldPainter::Turn(SpriteRaster& r, double degrees) {
    const TurnedPlace place = r.source.Place(degrees);
    r.shown = {place.left, place.top, std::max(0, place.width), std::max(0, place.height)};
    r.turned.resize(size_t(r.shown.w) * size_t(r.shown.h));
    if (!r.turned.empty()) r.source.Write(place, r.turned.data(), r.shown.w * int(sizeof(uint32_t)));
    r.uploaded = false;
}

void WorldPainter::DrawTurned(SpriteRaster& r, int x, int y, float alpha) {
    if (r.turned.empty()) return;
    if (canvas.pixels) {
        SDL_RenderFlush(renderer);  // what was drawn before lies below
        return BlendOnto({r.turned.data(), r.shown.w, r.shown.h, r.shown.w * int(sizeof(uint32_t))}, canvas,
                         canvasArea.x + x, canvasArea.y + y, canvasArea, alpha);
    }
    if (!r.uploaded) Upload(r);
    const SDL_Rect part{0, 0, r.shown.w, r.shown.h};
    DrawRect(r.texture.get(), {float(x), float(y), float(part.w), float(part.h)}, &part);
}

void WorldPainter::Upload(SpriteRaster& r) {
    int w = 0, h = 0;
    if (!r.texture || SDL_QueryTexture(r.texture.get(), nullptr, nullptr, &w, &h) != 0 || w < r.shown.w ||
        h < r.shown.h) {
        // A picture that turns gets a texture for every angle at once: one made anew
        // each frame of a swing cost its making and clearing.
        const int side = std::max({r.source.MostTurnedSide(), r.shown.w, r.shown.h});
        r.texture = r.texture ? MakeTexture(renderer, side, side, SDL_TEXTUREACCESS_STREAMING)
                              : MakeTexture(renderer, r.shown.w, r.shown.h, SDL_TEXTUREACCESS_STREAMING);
    }
    const SDL_Rect part{0, 0, r.shown.w, r.shown.h};
    r.uploaded = r.texture && SDL_UpdateTexture(r.texture.get(), &part, r.turned.data(),
                                                r.shown.w * int(sizeof(uint32_t))) == 0;
}

void WorldPainter::UseCanvas(SDL_Surface* surface) {
    canvas = {};
    // A surface that must be locked to be written (run-length coded) is left to SDL,
    // and so is a renderer that scales what it draws.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (!surface || SDL_MUSTLOCK(surface) || !ArgbLayout(*surface) || scaleX != 1 || scaleY != 1) return;
    canvas = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
    SDL_RenderGetViewport(renderer, &canvasArea);
    // A clip is kept to, as the renderer keeps to it; it lies in the viewport.
    if (SDL_Rect clip; SDL_RenderIsClipEnabled(renderer)) {
        SDL_RenderGetClipRect(renderer, &clip);
        clip.x += canvasArea.x, clip.y += canvasArea.y;
        SDL_IntersectRect(&clip, &canvasArea, &canvasArea);
    }
}

void WorldPainter::DrawParticles(const ParticleSystem& system, const Pose2D& pose, const View& view) {
    const auto particles = ParticlesAt(system, system.Object().Serial(), float(system.Age()));
    if (particles.empty()) return;
    TextureCache::Entry* picture = textures.Find(system.sprite);
    const float scale = std::fabs(pose.scale.x);
    SDL_Texture* texture =
        picture ? textures.Texture(*picture, float(picture->width) / (system.startSize * scale * view.pixelsPerUnit))
                : nullptr;
    batch.Clear();
    for (const Particle& p : particles) {
        const SDL_FPoint centre = view.ToScreen(pose.position + Vec3(p.offset.x, p.offset.y, 0) * scale);
        const float half = p.size * scale * view.pixelsPerUnit / 2;
        batch.AddQuad({{{centre.x - half, centre.y - half},
                        {centre.x + half, centre.y - half},
                        {centre.x + half, centre.y + half},
                        {centre.x - half, centre.y + half}}},
                      kWholeTexture, ToSdlColor(p.color));
    }
    batch.Draw(renderer, texture);
}

void WorldPainter::DrawRect(SDL_Texture* texture, SDL_FRect rect, const SDL_Rect* part) {
    if (texture && rect.w > 0 && rect.h > 0) SDL_RenderCopyF(renderer, texture, part, &rect);
}

void WorldPainter::ForgetUnused() {
    std::erase_if(rasters, [&](const auto& e) { return e.second.lastFrame != frame; });
}

}  // namespace engine::sdl
