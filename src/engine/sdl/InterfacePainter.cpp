/*
 * Paints the interface trees of a world through SDL. Canvases are walked parent before child, with
 * alpha and clip handed down as arguments and turns kept on a stack, and a visitor decides what
 * happens at each element. Draw paints the trees outright. The other path has Steps turn the walk
 * into a chain of signatures, after which DrawSteps repeats the walk and paints from a given step
 * on, so both walks must enter the same elements in the same order. A window that is opening
 * counts as one step and is normally shown as a scaled picture of itself, kept from frame to
 * frame.
 */
#include "engine/sdl/InterfacePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/sdl/Blend.h"
#include "engine/sdl/Particles.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"

namespace engine::sdl {
namespace {
// Multiplied by the element's vertical screen scale before use: at scale 0.5 the radius is 14
// pixels.
constexpr float kCornerRadius = 28;      // reference pixels, for plain rectangles
// Both shades multiply red, green and blue but leave alpha alone, and DrawImage applies them; text
// keeps its own colour.
constexpr float kHeldShade = 0.8f;       // a pressed button darkens while held
constexpr float kDisabledShade = 0.65f;  // and stays darker while it cannot be pressed

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Rounds the edges outward rather than the size, so no partly covered pixel is cut off. With x
// 10.9 and width 5.2 the edges are 10 and 17, a width of 7; rounding the width alone to 6 would
// end at 16 and lose the last column.
SDL_Rect Enclosing(SDL_FRect r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.x + r.w)), y1 = int(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// No value means unclipped, so the result is then b itself. Rectangles that do not meet give a
// clip of zero size, not an absent one, which would show everything.
std::optional<SDL_Rect> Intersect(std::optional<SDL_Rect> a, SDL_Rect b) {
    if (!a) return b;
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&*a, &b, &out)) out.w = out.h = 0;
    return out;
}

bool Empty(const std::optional<SDL_Rect>& clip) { return clip && (clip->w <= 0 || clip->h <= 0); }

// Canvases are looked for among the top-level objects only; one deeper in a tree is walked in its
// parent's place, whatever its sortingOrder.
std::vector<SceneObject*> CanvasesInOrder(const World& world) {
    std::vector<SceneObject*> canvases;
    for (SceneObject* top : world.TopLevelObjects())
        if (top->ActiveSelf() && !top->IsDestroyed() && top->GetComponent<Canvas>()) canvases.push_back(top);
    // Stable, so canvases of equal order keep their order in the world, and the signing and
    // drawing walks number them alike.
    std::stable_sort(canvases.begin(), canvases.end(), [](SceneObject* a, SceneObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    return canvases;
}

// Being disabled wins over being held, and an object without a Selectable is not shaded.
float ShadeOf(const SceneObject& object) {
    const auto* selectable = object.GetComponent<Selectable>();
    if (!selectable) return 1;
    if (!selectable->interactable) return kDisabledShade;
    return selectable->IsHeld() ? kHeldShade : 1;
}

TextAlign ToTextAlign(UIText::Align a) {
    switch (a) {
        case UIText::Align::Left: return TextAlign::Left;
        case UIText::Align::Right: return TextAlign::Right;
        case UIText::Align::Center: break;
    }
    return TextAlign::Center;
}

// What an element's own drawing reads, but for what its ancestors give it (their
// layout, scales, turns and fades are theirs, signed at their steps). A window that
// is opening leaves out its own scale and fade: its picture is made without them.
void AddOwn(Signature& s, const SceneObject& o, double now, bool withScaleAndFade) {
    // Tells apart two objects whose other values are all the same.
    s.Add(o.Serial());
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        s.Add(rt->anchorMin);
        s.Add(rt->anchorMax);
        s.Add(rt->pivot);
        s.Add(rt->anchoredPosition);
        s.Add(rt->sizeDelta);
    }
    // Only z is signed because PushTurn turns by nothing else.
    s.Add(o.LocalEuler().z);
    if (withScaleAndFade) {
        s.Add(o.LocalScale());
        if (const auto* group = o.GetComponent<CanvasGroup>()) s.Add(group->alpha);
    }
    s.Add(ShadeOf(o));
    for (const auto& c : o.Components()) {
        // DrawOwn passes over disabled components as well, so switching one on or off changes the
        // signature just as it changes the drawing.
        if (!c->Enabled()) continue;
        if (auto* image = dynamic_cast<const UIImage*>(c.get())) {
            // Each kind puts its own number ahead of its values, so replacing one kind of
            // component by another shows in the signature.
            s.Add(1);
            s.Add(std::string_view(image->sprite));
            s.Add(image->color);
            s.Add(image->fillAmount);
        } else if (auto* text = dynamic_cast<const UIText*>(c.get())) {
            s.Add(2);
            s.Add(std::string_view(text->text));
            s.Add(text->color);
            s.Add(text->fontSize);
            s.Add(int(text->align));
        } else if (dynamic_cast<const ParticleSystem*>(c.get())) {
            // As time goes on this step signs differently in each frame, and so do the steps
            // chained after it. Inside an opening window it makes the window's signature change
            // too, so DrawOpeningWindow keeps drawing the window directly.
            s.Add(3);
            s.Add(now);  // a burst moves with time
        } else if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
            s.Add(4);
            s.Add(canvas->sortingOrder);
        } else if (dynamic_cast<const UIScrollContent*>(c.get())) {
            s.Add(5);  // it clips what lies below it
        }
    }
}
}  // namespace

// Walk calls Enter on an element before its children, so the order of calls is the drawing order,
// back to front. The alpha already includes the element's own CanvasGroup, while the clip is what
// its ancestors impose, without its own scroll clipping.
class InterfacePainter::Visitor {
public:
    virtual ~Visitor() = default;
    // The object is active and visible at this alpha; true: visit what lies below it.
    virtual bool Enter(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip) = 0;
};

// Draws each element as it is.
class InterfacePainter::FullDrawer : public Visitor {
public:
    explicit FullDrawer(InterfacePainter& p) : painter(p) {}
    // Opening windows get no special treatment here. Compose draws through this visitor, so a
    // window nested in another is painted straight into the outer picture and starts no
    // composition of its own.
    bool Enter(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip) override {
        painter.DrawOwn(object, alpha, clip);
        return true;
    }

private:
    InterfacePainter& painter;
};

// Signs each step; an opening window is one step.
class InterfacePainter::StepSigner : public Visitor {
public:
    StepSigner(InterfacePainter& p, std::vector<uint64_t>& out, double time) : painter(p), steps(out), now(time) {}
    bool Enter(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip) override {
        // Starts from the step before, so equal signatures at step 7 speak for steps 0 to 7
        // together, and a change at step 3 alters step 3 and those after it. Entries the caller
        // already put in the list are chained onto as well.
        Signature s(steps.empty() ? 0 : steps.back());
        if (painter.OpeningWindow(object, clip)) {
            const uint64_t window = painter.WindowSignature(object);
            // Kept for DrawOpeningWindow, which would otherwise sign the window's whole tree a
            // second time.
            painter.windowSignatures[&object] = window;
            s.Add(window);
            // The window's signature leaves out its own scale and fade. Adding them here makes the
            // step change as the animation runs, while the kept picture stays valid.
            s.Add(object.LocalScale());
            s.Add(alpha);
            steps.push_back(s.Value());
            return false;
        }
        AddOwn(s, object, now, true);
        steps.push_back(s.Value());
        return true;
    }

private:
    InterfacePainter& painter;
    std::vector<uint64_t>& steps;
    double now;
};

// Draws the steps as StepSigner numbered them, from `skip` on.
class InterfacePainter::StepDrawer : public Visitor {
public:
    // The boundary function is held by reference, so it has to outlive the drawer.
    StepDrawer(InterfacePainter& p, size_t first, size_t skipped, const std::function<void(size_t)>& atBoundary)
        : painter(p), next(first), skip(skipped), boundary(atBoundary) {}
    // Skipped steps are still counted, announced and walked. With first 5 and skip 7, steps 5 and
    // 6 are passed over and drawing begins at 7.
    bool Enter(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip) override {
        const size_t step = next++;
        // Comes before the step is drawn, so by now the steps below this number have been drawn or
        // skipped.
        boundary(step);
        // Asked for skipped steps too, because the answer decides whether the children get numbers
        // of their own.
        const WindowOpenAnimation* opening = painter.OpeningWindow(object, clip);
        if (step >= skip) {
            if (opening)
                painter.DrawOpeningWindow(object, *opening, alpha);
            else
                painter.DrawOwn(object, alpha, clip);
        }
        return !opening;
    }
    size_t Next() const { return next; }

private:
    InterfacePainter& painter;
    size_t next, skip;
    const std::function<void(size_t)>& boundary;
};

InterfacePainter::InterfacePainter(SDL_Renderer* r, TextureCache& t, FontSettings fonts)
    : renderer(r), textures(t), fontSettings(std::move(fonts)) {}

void InterfacePainter::Draw(World& world) {
    const Camera* camera = world.MainCamera();
    // Zero means there is no main camera, and DrawParticles then draws nothing.
    pixelsPerUnit = camera ? camera->PixelsPerUnit() : 0;
    FullDrawer drawer(*this);
    for (const SceneObject* canvas : CanvasesInOrder(world)) Walk(*canvas, 1, std::nullopt, drawer);
    Finish(world);
}

// Draws nothing and appends to the list without clearing it. DrawSteps relies on the window
// signatures gathered here, so the world should not change between the two calls.
void InterfacePainter::Steps(World& world, std::vector<uint64_t>& steps) {
    // The entries are keyed by address and hold for one frame; an old one would pass for the
    // current state.
    windowSignatures.clear();
    StepSigner signer(*this, steps, world.GetTime().time);
    for (const SceneObject* canvas : CanvasesInOrder(world)) Walk(*canvas, 1, std::nullopt, signer);
}

// firstStep is the number of the first element walked here: 4 if the list held four entries before
// Steps appended to it. frameCanvas gives direct access to the frame's pixels; when it is null,
// opening windows go through a texture instead.
void InterfacePainter::DrawSteps(World& world, SDL_Surface* frameCanvas, size_t firstStep, size_t skip,
                                 const std::function<void(size_t)>& boundary) {
    // Lets DrawOpeningWindow tell whether a window was also shown in the frame just before.
    ++frame;
    targetPixels = frameCanvas;
    const Camera* camera = world.MainCamera();
    pixelsPerUnit = camera ? camera->PixelsPerUnit() : 0;
    StepDrawer drawer(*this, firstStep, skip, boundary);
    for (const SceneObject* canvas : CanvasesInOrder(world)) Walk(*canvas, 1, std::nullopt, drawer);
    // One last call with the number after the final step, when all of them have been passed.
    boundary(drawer.Next());
    // Drops the pictures of animations that no longer exist, which would otherwise hold their
    // memory for good.
    std::erase_if(opened, [](const auto& o) { return o.second.owner.expired(); });
    // SDL keeps a clip until it is changed, so the last element's would cut whatever is drawn
    // next.
    SetClip(std::nullopt);
    // Preload runs in each frame. A window is composed ahead only when no sprite is left to
    // prepare and every step was skipped, so that cost falls in a frame that drew no steps.
    if (!Preload(world) && skip == drawer.Next()) ComposeAhead(world);
}

void InterfacePainter::Finish(World& world) {
    SetClip(std::nullopt);
    Preload(world);
}

// Makes the picture of one hidden window per call, so that its opening can begin without that
// work. It is stored under the key and signature DrawOpeningWindow looks for, and is used if the
// window has not changed by then. A window that already has an entry is passed over.
void InterfacePainter::ComposeAhead(World& world) {
    for (SceneObject* canvas : CanvasesInOrder(world))
        for (const WindowOpenAnimation* opening : canvas->GetComponentsInChildren<WindowOpenAnimation>(true)) {
            const SceneObject& window = opening->Object();
            // Compose needs the CanvasGroup and DrawOpeningWindow the RectTransform, so windows
            // lacking either are left out.
            if (!opening->Enabled() || window.ActiveInHierarchy() || opened.contains(opening) ||
                !window.GetComponent<CanvasGroup>() || !window.GetComponent<RectTransform>())
                continue;
            Opened& o = opened[opening];
            o.owner = opening->weak_from_this();
            // WindowSignature and DrawSubtree both begin at the window without Walk's active
            // check, so a hidden window is signed and drawn as if it were shown.
            o.signature = WindowSignature(window);
            o.picture = Compose(window);
            return;
        }
}

// Returns the first sprite the cache does not have yet, or null when none is missing. For each
// list the hidden images below it come before its own names. The pointer leads into the
// component's string, so it holds only while that component stays unchanged.
const std::string* InterfacePainter::NextToPreload(World& world) {
    for (SceneObject* canvas : CanvasesInOrder(world))
        for (UIPreload* list : canvas->GetComponentsInChildren<UIPreload>(false)) {
            if (list->hiddenBelow && !list->hiddenReady) {
                for (const UIImage* image : list->Object().GetComponentsInChildren<UIImage>(true))
                    if (!image->sprite.empty() && !image->Object().ActiveInHierarchy() && !textures.Has(image->sprite))
                        return &image->sprite;
                // Set once nothing hidden is missing; from then on the tree is not searched again,
                // even if images are added to it.
                list->hiddenReady = true;
            }
            // The index only moves forward: with sprites A, B and C, of which A and B are in the
            // cache, it stops at 2 and C is returned.
            while (list->preloaded < list->sprites.size() && textures.Has(list->sprites[list->preloaded]))
                ++list->preloaded;
            if (list->preloaded < list->sprites.size()) return &list->sprites[list->preloaded];
        }
    return nullptr;
}

// True means there was still something to prepare, which holds back ComposeAhead; false means
// nothing was left.
bool InterfacePainter::Preload(World& world) {
    const std::string* path = NextToPreload(world);
    if (!path) return false;
    // The same path comes up again at the next call, since NextToPreload moves on only when the
    // cache has it.
    if (!textures.Prepare(*path)) return true;
    // The result is not needed; the call is made for its effect on the cache.
    textures.Find(*path);
    // The next one is begun at once, for a source that makes it over the frames to come.
    if (const std::string* next = NextToPreload(world)) textures.Prepare(*next);
    return true;
}

void InterfacePainter::Walk(const SceneObject& object, float alpha, std::optional<SDL_Rect> clip, Visitor& visitor) {
    // Checking the object's own flag is enough, because its ancestors were checked on the way
    // down.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    // Comes before the alpha, scale and layout are read, so whatever it sets counts in this same
    // walk.
    if (auto* opening = object.GetComponent<WindowOpenAnimation>()) opening->BeforeDraw();
    if (auto* group = object.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    // Alphas multiply on the way down, 0.5 inside 0.5 giving 0.25. At zero, or with an empty clip,
    // the whole subtree is left out and gets no step numbers.
    if (alpha <= 0 || Empty(clip)) return;
    // Pushed before Enter, so the element's own drawing is turned too, and OpeningWindow sees a
    // window's own turn.
    const bool turned = PushTurn(object);
    if (visitor.Enter(object, alpha, clip)) {
        // Scroll content clips its children, not itself: Enter has already been given the clip
        // from above.
        if (object.GetComponent<UIScrollContent>())
            if (auto* rt = object.GetComponent<RectTransform>()) clip = Intersect(clip, Enclosing(ToSdl(rt->ScreenRect())));
        for (const SceneObject* child : object.Children()) Walk(*child, alpha, clip, visitor);
    }
    if (turned) turns.pop_back();
}

// Components are painted in the order the object holds them, later ones on top. A kind added here,
// or a new value read while drawing, must also be signed in AddOwn, or DrawSteps' caller cannot
// tell that it changed.
void InterfacePainter::DrawOwn(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip) {
    SetClip(clip);
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* image = dynamic_cast<const UIImage*>(c.get()))
            DrawImage(*image, alpha);
        else if (auto* text = dynamic_cast<const UIText*>(c.get()))
            DrawText(*text, alpha);
        else if (auto* particles = dynamic_cast<const ParticleSystem*>(c.get()))
            DrawParticles(*particles, alpha);
    }
}

// Does for the top element what Walk does, but without its active check, fade and turn. The
// callers have settled those, and going through Walk would multiply the window's own alpha in a
// second time.
void InterfacePainter::DrawSubtree(const SceneObject& object, float alpha, const std::optional<SDL_Rect>& clip) {
    DrawOwn(object, alpha, clip);
    std::optional<SDL_Rect> inner = clip;
    if (object.GetComponent<UIScrollContent>())
        if (auto* rt = object.GetComponent<RectTransform>()) inner = Intersect(inner, Enclosing(ToSdl(rt->ScreenRect())));
    FullDrawer drawer(*this);
    for (const SceneObject* child : object.Children()) Walk(*child, alpha, inner, drawer);
}

// Decides whether one step stands for a whole window. StepSigner and StepDrawer both ask, and
// different answers would put their numbering out of step.
const WindowOpenAnimation* InterfacePainter::OpeningWindow(const SceneObject& object,
                                                           const std::optional<SDL_Rect>& clip) const {
    const auto* opening = object.GetComponent<WindowOpenAnimation>();
    if (!opening || !opening->Enabled() || !opening->IsPlaying()) return nullptr;
    // Turned or clipped windows, and scales the picture cannot take, are drawn as they are.
    const Vec3 scale = object.LocalScale();
    if (!turns.empty() || clip || scale.x != scale.y || scale.x <= 0 || !object.GetComponent<RectTransform>() ||
        !object.GetComponent<CanvasGroup>())
        return nullptr;
    return opening;
}

uint64_t InterfacePainter::WindowSignature(const SceneObject& window) {
    // Starts from nothing rather than from the step before, so a change behind the window does not
    // make its picture stale.
    Signature s;
    s.Add(window.GetWorld().ScreenSize());
    // The parent's rectangle stands for the ancestors' layout, which AddOwn leaves out.
    if (const SceneObject* parent = window.Parent())
        if (const auto* rt = parent->GetComponent<RectTransform>()) {
            const Rect r = rt->ScreenRect();
            s.Add(Vec2{r.x, r.y});
            s.Add(Vec2{r.width, r.height});
        }
    const double time = window.GetWorld().GetTime().time;
    AddOwn(s, window, time, false);
    // Below the window everything counts, as at full size and fully shown.
    class Signer : public Visitor {
    public:
        Signer(Signature& out, double t) : signature(out), now(t) {}
        bool Enter(const SceneObject& object, float, const std::optional<SDL_Rect>&) override {
            AddOwn(signature, object, now, true);
            return true;
        }

    private:
        Signature& signature;
        double now;
    } signer(s, time);
    // Walks at alpha 1 and unclipped, as Compose draws. The window's real alpha could be zero,
    // which would end the walk with no child signed.
    for (const SceneObject* child : window.Children()) Walk(*child, 1, std::nullopt, signer);
    return s.Value();
}

void InterfacePainter::DrawOpeningWindow(const SceneObject& window, const WindowOpenAnimation& opening, float alpha) {
    Opened& o = opened[&opening];
    // A new animation can be given the address of one that is gone. Comparing the owner keeps it
    // from inheriting that one's picture.
    if (o.owner.lock().get() != &opening) o = Opened{opening.weak_from_this()};
    // Steps has normally signed the window already; otherwise it is signed here.
    const auto known = windowSignatures.find(&window);
    const uint64_t signature = known != windowSignatures.end() ? known->second : WindowSignature(window);
    // What changes from one frame to the next is drawn as it is: making its picture
    // every frame would cost more.
    const bool changing = o.lastFrame + 1 == frame && o.lastSignature != signature;
    // Stored after the comparison, which needs last frame's values. If frame 10 signs A and frame
    // 11 signs B, frame 11 draws the window directly; if frame 12 signs B again, the window has
    // settled and its picture is made.
    o.lastSignature = signature;
    o.lastFrame = frame;
    // Compose returns an empty picture when it fails, so an empty one counts as stale and is tried
    // again.
    if (o.signature != signature || o.picture.Empty()) {
        // Nor is the picture made in a frame that resamples pictures already, as the
        // first frames of a screen do: the two together would make one long frame.
        if (changing || textures.ResampledThisFrame()) return DrawSubtree(window, alpha, std::nullopt);
        o.picture = Compose(window);
        o.signature = signature;
    }
    const auto* rt = window.GetComponent<RectTransform>();
    // The pivot's y is measured from the bottom while screen y runs down, hence 1 - y: with top
    // 100, height 200 and pivot 0.25 the fixed point lies at 250.
    const Rect r = rt->ScreenRect();
    // The window scales about its pivot, which stays where it is.
    const SDL_FPoint centre{r.x + r.width * rt->pivot.x, r.y + r.height * (1 - rt->pivot.y)};
    ShowScaled(o.picture, centre, window.LocalScale().x, alpha);
}

// Draws the window alone into a transparent target the size of the viewport and reads the pixels
// back. The render target, viewport, clip, scale and fade are put back before it returns, also
// when the reading fails. The turn stack must be empty: OpeningWindow refuses turned windows, and
// ComposeAhead runs after the walk.
WindowPicture InterfacePainter::Compose(const SceneObject& window) {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    int w = 0, h = 0;
    if (!composeTarget || SDL_QueryTexture(composeTarget.get(), nullptr, nullptr, &w, &h) != 0 || w != view.w ||
        h != view.h)
        composeTarget = MakeTexture(renderer, view.w, view.h, SDL_TEXTUREACCESS_TARGET);
    if (!composeTarget) return {};
    SDL_Texture* frameTarget = SDL_GetRenderTarget(renderer);
    const std::optional<SDL_Rect> frameClip = currentClip;
    if (SDL_SetRenderTarget(renderer, composeTarget.get()) != 0) return {};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // SetClip skips a call that seems to change nothing, so currentClip is reset together with the
    // renderer's real clip.
    currentClip.reset();
    SDL_RenderSetClipRect(renderer, nullptr);

    // At its final size and fully shown, as the opening ends.
    SceneObject& pose = const_cast<SceneObject&>(window);
    // The scale and fade are saved, changed for the drawing and restored straight after it, so the
    // running animation goes on from where it was.
    const Vec3 scale = pose.LocalScale();
    auto* group = pose.GetComponent<CanvasGroup>();
    const float fade = group->alpha;
    pose.SetLocalScale({1, 1, scale.z});
    group->alpha = 1;
    DrawSubtree(window, 1, std::nullopt);
    pose.SetLocalScale(scale);
    group->alpha = fade;

    std::vector<uint32_t> drawn(size_t(view.w) * size_t(view.h));
    // Must come before the target is switched back, because SDL reads from the current target.
    const bool read = SDL_RenderReadPixels(renderer, nullptr, kTextureFormat, drawn.data(), view.w * 4) == 0;
    SDL_SetRenderTarget(renderer, frameTarget);
    SDL_RenderSetViewport(renderer, &view);
    currentClip.reset();
    SDL_RenderSetClipRect(renderer, nullptr);
    SetClip(frameClip);
    if (!read) return {};
    return WindowPicture(drawn, view.w, view.h);
}

// Blends straight into the frame's pixels where it can, and otherwise scales into a streaming
// texture that is then copied.
void InterfacePainter::ShowScaled(const WindowPicture& picture, SDL_FPoint centre, float scale, float alpha) {
    if (BlendScaled(picture, centre, scale, alpha)) return;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    const SDL_Rect to = picture.ScaledArea(centre, scale, {0, 0, view.w, view.h});
    if (to.w <= 0 || to.h <= 0) return;
    // The texture only grows, each side by itself: after 300 by 200, a need for 250 by 240 makes
    // it 300 by 240. Only its top left part of the needed size is used.
    if (!scaled || scaledWidth < to.w || scaledHeight < to.h) {
        scaledWidth = std::max(scaledWidth, to.w);
        scaledHeight = std::max(scaledHeight, to.h);
        scaled = MakeTexture(renderer, scaledWidth, scaledHeight, SDL_TEXTUREACCESS_STREAMING);
        if (!scaled) return;
    }
    const SDL_Rect part{0, 0, to.w, to.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled.get(), &part, &pixels, &pitch) != 0) return;
    // A locked texture does not promise its old contents, so the whole of the part has to be
    // written.
    picture.ScaleAndFade(centre, scale, alpha, to, static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(scaled.get());
    SetClip(std::nullopt);
    SDL_RenderCopy(renderer, scaled.get(), &part, &to);
}

// False means the caller should take the texture path. A picture wholly outside the viewport
// returns true, as there is nothing left to draw.
bool InterfacePainter::BlendScaled(const WindowPicture& picture, SDL_FPoint centre, float scale, float alpha) {
    SDL_Surface* frameSurface = targetPixels;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    // Pixels laid out as the pictures' own, alpha or not.
    if (!frameSurface || !ArgbLayout(*frameSurface) || view.x < 0 || view.y < 0 || view.x + view.w > frameSurface->w ||
        view.y + view.h > frameSurface->h)
        return false;
    const SDL_Rect to = picture.ScaledArea(centre, scale, {0, 0, view.w, view.h});
    if (to.w <= 0 || to.h <= 0) return true;
    // What the renderer has queued goes into the pixels first.
    SDL_RenderFlush(renderer);
    if (SDL_MUSTLOCK(frameSurface) && SDL_LockSurface(frameSurface) != 0) return false;
    // The pitch counts bytes, so the row offset is added to a byte pointer, and the column only
    // after the cast to pixels. The area is relative to the viewport, hence the addition of view.x
    // and view.y.
    auto* corner = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frameSurface->pixels) +
                                               ptrdiff_t(view.y + to.y) * frameSurface->pitch) +
                   (view.x + to.x);
    picture.BlendInto(centre, scale, alpha, to, corner, frameSurface->pitch);
    if (SDL_MUSTLOCK(frameSurface)) SDL_UnlockSurface(frameSurface);
    return true;
}

// Returns whether a turn was pushed, so that Walk pops exactly what it added. The turn is about
// the rectangle's centre, not its pivot.
bool InterfacePainter::PushTurn(const SceneObject& object) {
    const float degrees = object.LocalEuler().z;
    const auto* rt = object.GetComponent<RectTransform>();
    if (degrees == 0 || !rt) return false;
    const Rect r = rt->ScreenRect();
    // Positive angles turn counter-clockwise on the screen, whose y runs down.
    const float radians = degrees * 3.14159265f / 180.0f;
    turns.push_back({{r.x + r.width / 2, r.y + r.height / 2}, std::cos(radians), std::sin(radians)});
    return true;
}

std::array<SDL_FPoint, 4> InterfacePainter::Turned(std::array<SDL_FPoint, 4> corners) const {
    // Innermost turn first: each centre is stored in unturned layout coordinates, so a child has
    // to turn in place before its parent's turn carries it along.
    for (auto turn = turns.rbegin(); turn != turns.rend(); ++turn)
        for (SDL_FPoint& p : corners) {
            // At 90 degrees the cosine is 0 and the sine 1, so a point 10 to the right of the
            // centre lands 10 above it.
            const float dx = p.x - turn->centre.x, dy = p.y - turn->centre.y;
            p = {turn->centre.x + dx * turn->cosine + dy * turn->sine,
                 turn->centre.y - dx * turn->sine + dy * turn->cosine};
        }
    return corners;
}

void InterfacePainter::DrawImage(const UIImage& image, float alpha) {
    const auto* rt = image.Object().GetComponent<RectTransform>();
    if (!rt || image.fillAmount <= 0) return;
    const float shade = ShadeOf(image.Object());
    const Color c = image.color;
    const SDL_Color color = ToSdlColor({c.r * shade, c.g * shade, c.b * shade, c.a * alpha});
    // Returning here also spares an invisible image the lookup of its sprite.
    if (color.a == 0) return;
    const SDL_FRect rect = ToSdl(rt->ScreenRect());
    const float scale = rt->ScreenScale().y;
    // Parts of a scroll list out of sight cost nothing, not even their picture's making.
    if (turns.empty() && currentClip) {
        // Checked only without turns, since a turned picture does not lie where its rectangle
        // says.
        SDL_Rect seen{0, 0, 0, 0};
        const SDL_Rect bounds = Enclosing(rect);
        if (!SDL_IntersectRect(&bounds, &*currentClip, &seen)) return;
    }

    // A partial fill shows the left part: clip to it and draw the whole picture.
    const std::optional<SDL_Rect> outer = currentClip;
    // At fill 0.25 a bar 200 wide starting at x 0 is clipped to its left 50 pixels. The clip also
    // stays within the one already set.
    if (image.fillAmount < 1) {
        const auto filled = Intersect(outer, Enclosing({rect.x, rect.y, rect.w * image.fillAmount, rect.h}));
        if (Empty(filled)) return;
        SetClip(filled);
    }
    if (image.sprite.empty() && CoversViewport(rect))
        DrawScreenShade(color);
    else if (image.sprite.empty())
        FillRoundedRect(renderer, rect, kCornerRadius * scale, color);
    else if (TextureCache::Entry* picture = textures.Find(image.sprite))
        DrawSliced(*picture, rect, scale, color);
    // DrawOwn sets the clip once for all components, so the next one needs the outer clip back.
    SetClip(outer);
}

void InterfacePainter::DrawSliced(TextureCache::Entry& picture, SDL_FRect rect, float borderScale, SDL_Color color) {
    // The batch is shared by the drawing methods and still holds the last one's triangles.
    batch.Clear();
    const float border = float(picture.sliceBorder);
    if (border <= 0 && turns.empty() && DrawExact(picture, rect, color)) return;
    if (border <= 0) {
        batch.AddQuad(Turned({{{rect.x, rect.y},
                               {rect.x + rect.w, rect.y},
                               {rect.x + rect.w, rect.y + rect.h},
                               {rect.x, rect.y + rect.h}}}),
                      {0, 0, 1, 1}, color);
        // Passes the number of picture pixels per screen pixel: a picture 512 wide shown at 128
        // gives 4.
        batch.Draw(renderer, textures.Texture(picture, rect.w > 0 ? float(picture.width) / rect.w : 1));
        return;
    }
    // Corners keep their size (shrunk only when the rectangle is too small for them).
    float screenBorder = border * borderScale;
    // A border of 20 in a rectangle 30 wide and 100 tall becomes 15, which leaves the middle
    // column no width.
    screenBorder = std::min({screenBorder, rect.w / 2, rect.h / 2});
    std::array<float, 4> xs{rect.x, rect.x + screenBorder, rect.x + rect.w - screenBorder, rect.x + rect.w};
    std::array<float, 4> ys{rect.y, rect.y + screenBorder, rect.y + rect.h - screenBorder, rect.y + rect.h};
    // The software renderer draws an upright quad as a copy into whole pixels, cutting
    // its position and its size down separately: pieces meeting at a fraction of a
    // pixel leave a one-pixel gap between them. Pieces that meet on whole pixels do not.
    if (turns.empty())
        for (std::array<float, 4>* edges : {&xs, &ys})
            for (float& edge : *edges) edge = std::round(edge);
    // Uses the full border even when the one on screen was shrunk, so a small corner shows the
    // whole corner scaled down. A border of 20 in a picture 100 wide puts the cuts at 0.2 and 0.8.
    const float bu = border / float(picture.width), bv = border / float(picture.height);
    const std::array<float, 4> us{0, bu, 1 - bu, 1}, vs{0, bv, 1 - bv, 1};
    for (size_t row = 0; row < 3; ++row)
        for (size_t col = 0; col < 3; ++col)
            batch.AddQuad(
                Turned({{{xs[col], ys[row]}, {xs[col + 1], ys[row]}, {xs[col + 1], ys[row + 1]}, {xs[col], ys[row + 1]}}}),
                {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color);
    batch.Draw(renderer, textures.Texture(picture, borderScale > 0 ? 1 / borderScale : 1));
}

// A picture resting at one size is copied from a texture of exactly that size: a
// software renderer would stretch it anew every frame.
bool InterfacePainter::DrawExact(TextureCache::Entry& picture, SDL_FRect rect, SDL_Color color) {
    if (picture.opaque && color.a != 255) return false;  // an opaque picture's texture copies without blending
    const int width = int(std::lround(rect.w)), height = int(std::lround(rect.h));
    SDL_Texture* exact = textures.Exact(picture, width, height);
    if (!exact) return false;
    const SDL_FRect to{std::round(rect.x), std::round(rect.y), float(width), float(height)};
    // The copy takes the colour as it is queued; the texture is shared, so it is put back.
    SDL_SetTextureColorMod(exact, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(exact, color.a);
    SDL_RenderCopyF(renderer, exact, nullptr, &to);
    SDL_SetTextureColorMod(exact, 255, 255, 255);
    SDL_SetTextureAlphaMod(exact, 255);
    return true;
}

void InterfacePainter::DrawText(const UIText& text, float alpha) {
    const auto* rt = text.Object().GetComponent<RectTransform>();
    if (!rt || text.text.empty()) return;
    const SDL_Color color = ToSdlColor(text.color.WithAlpha(text.color.a * alpha));
    if (color.a == 0) return;
    const Rect rect = rt->ScreenRect();
    const TextBlock block =
        Fonts().Layout(text.text, text.fontSize * rt->ScreenScale().y, rect.width, ToTextAlign(text.align));
    if (block.quads.empty()) return;
    // Fetched after Layout, which can add glyphs to the atlas; fetched earlier, the texture could
    // lack them.
    SDL_Texture* atlas = GlyphTexture();
    // Whole pixels keep the glyphs sharp; the block is centred vertically in the rectangle.
    const float x = std::round(rect.x), y = std::round(rect.y + (rect.height - block.height) / 2);
    batch.Clear();
    for (const GlyphQuad& q : block.quads)
        batch.AddQuad(Turned({{{x + q.x0, y + q.y0}, {x + q.x1, y + q.y0}, {x + q.x1, y + q.y1}, {x + q.x0, y + q.y1}}}),
                      {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, color);
    batch.Draw(renderer, atlas);
}

// A burst inside an interface tree flies out from the centre of the element it sits
// in, over what is drawn before it, in world units of the main camera.
void InterfacePainter::DrawParticles(const ParticleSystem& system, float alpha) {
    if (pixelsPerUnit <= 0) return;
    const auto particles = ParticlesAt(system, system.Object().Serial(), float(system.Age()));
    const RectTransform* rt = system.Object().GetComponentInParent<RectTransform>();
    if (particles.empty() || !rt) return;
    const Rect r = rt->ScreenRect();
    const SDL_FPoint centre{r.x + r.width / 2, r.y + r.height / 2};
    // Without a picture the texture is null and the particles are drawn as plain coloured squares.
    TextureCache::Entry* picture = textures.Find(system.sprite);
    SDL_Texture* texture =
        picture ? textures.Texture(*picture, float(picture->width) / (system.startSize * pixelsPerUnit)) : nullptr;
    batch.Clear();
    for (const Particle& p : particles) {
        // World y runs up and screen y down, hence the subtraction: an offset of 2 units at 50
        // pixels per unit lies 100 pixels above the centre.
        const float x = centre.x + p.offset.x * pixelsPerUnit, y = centre.y - p.offset.y * pixelsPerUnit;
        const float half = p.size * pixelsPerUnit / 2;
        // The corners do not pass through Turned, so a burst stays upright inside a turned
        // element.
        batch.AddQuad({{{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}}},
                      {0, 0, 1, 1}, ToSdlColor(p.color.WithAlpha(p.color.a * alpha)));
    }
    batch.Draw(renderer, texture);
}

// Compares with 0 and the viewport's size because drawing coordinates count from the viewport's
// corner.
bool InterfacePainter::CoversViewport(SDL_FRect rect) const {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    return rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= float(view.w) && rect.y + rect.h >= float(view.h);
}

// A whole-screen plain colour (the dim behind a window) is the costliest shape a
// software renderer blends; a copy of an opaque picture of that colour at a
// constant alpha takes its fast path instead, several times quicker.
void InterfacePainter::DrawScreenShade(SDL_Color color) {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    // Alpha is left out of the comparison because it is applied at the copy, so a fading shade
    // keeps its texture.
    const bool sameColour = screenShade.texture && screenShade.color.r == color.r && screenShade.color.g == color.g &&
                            screenShade.color.b == color.b;
    if (!sameColour || screenShade.width != view.w || screenShade.height != view.h) {
        // Filled in place: a picture of the screen's size made first and copied in
        // would cost as much again, in the frame a window first opens.
        screenShade.texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, view.w, view.h));
        void* pixels = nullptr;
        int pitch = 0;
        if (!screenShade.texture || SDL_LockTexture(screenShade.texture.get(), nullptr, &pixels, &pitch) != 0) {
            // Dropped so that the next call tries again; this frame goes without the shade.
            screenShade.texture.reset();
            return;
        }
        // Red goes in the third byte and blue in the lowest: 255, 128, 0 becomes 0xFF8000.
        const Uint32 pixel = Uint32(color.r) << 16 | Uint32(color.g) << 8 | Uint32(color.b);
        for (int y = 0; y < view.h; ++y) {
            // Rows are found by the pitch, which can be larger than the width times four.
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + ptrdiff_t(y) * pitch);
            std::fill(row, row + view.w, pixel);
        }
        SDL_UnlockTexture(screenShade.texture.get());
        // Without blending the copy would ignore the alpha and hide the screen completely.
        SDL_SetTextureBlendMode(screenShade.texture.get(), SDL_BLENDMODE_BLEND);
        screenShade.color = color;
        screenShade.width = view.w;
        screenShade.height = view.h;
    }
    SDL_SetTextureAlphaMod(screenShade.texture.get(), color.a);
    const SDL_Rect whole{0, 0, view.w, view.h};
    SDL_RenderCopy(renderer, screenShade.texture.get(), &whole, &whole);
}

// Calls SDL only when the clip really changes, which works as long as currentClip matches the
// renderer's own clip.
void InterfacePainter::SetClip(std::optional<SDL_Rect> clip) {
    if (clip.has_value() == currentClip.has_value() && (!clip || SDL_RectEquals(&*clip, &*currentClip))) return;
    currentClip = clip;
    SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
}

Font& InterfacePainter::Fonts() {
    if (!font) font = std::make_unique<Font>(fontSettings);
    return *font;
}

SDL_Texture* InterfacePainter::GlyphTexture() {
    if (!glyphs) {
        glyphs = UploadImage(renderer, Fonts().Atlas());
        // The whole atlas has just been uploaded, so the changes noted so far are taken and
        // dropped; the next call would otherwise upload them again.
        font->TakeChanges();
        return glyphs.get();
    }
    if (auto changed = font->TakeChanges()) {
        const SDL_Rect r{changed->x, changed->y, changed->width, changed->height};
        UpdateTexture(glyphs.get(), font->Atlas(), &r);
    }
    return glyphs.get();
}

}  // namespace engine::sdl
