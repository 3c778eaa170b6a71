/*
 * Shows the skin cards and background swatches and stores the player's pick in the global record.
 * Both windows work alike: on start they mark the entry the record names and keep a reference to
 * it; a press marks the new entry, unmarks the kept one and replaces the reference. A skin is
 * identified by its card's place among its siblings, a background by its swatch's name, so
 * reordering cards or renaming swatches changes what a pick means.
 */
#include "menu/SkinUI.h"

#include <charconv>

#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "menu/BgCtrl.h"
#include "menu/MenuParts.h"
#include "state/GlobalManager.h"

namespace menu {
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }

void ShowInUse(SceneObject& card, bool inUse) {
    Part(card, "IsGet").SetActive(inUse);
    Part(card, "NoGet").SetActive(!inUse);
}

// One picture on a card: the sprite name is folder, card index, then picture. For card 2 the first
// row gives "Texture/Box/2/Blue".
struct Preview {
    const char* image;
    const char* folder;
    const char* picture;
};
constexpr Preview kPreviews[] = {
    {"ShowObj/Box/1", "Texture/Box/", "/Blue"},
    {"ShowObj/Box/2", "Texture/Box/", "/Yellow"},
    {"ShowObj/Box/3", "Texture/Box/", "/Orange"},
    {"ShowObj/Box/Badge-1", "Texture/Box/", "/Blue-Badge"},
    {"ShowObj/Box/Badge-2", "Texture/Box/", "/Yellow-Badge"},
    {"ShowObj/Box/Badge-3", "Texture/Box/", "/Orange-Badge"},
    {"ShowObj/Screw/1/Cross", "Texture/Screw/Cross/", "/Blue-Cross"},
    {"ShowObj/Screw/2/Cross", "Texture/Screw/Cross/", "/Yellow-Cross"},
    {"ShowObj/Screw/3/Cross", "Texture/Screw/Cross/", "/Orange-Cross"},
};
}  // namespace

SceneObject& SkinUI::Cards() const { return Part(Object(), "Window/Scroll View/Viewport/Content"); }

void SkinUI::InitSkin() {
    const auto& cards = Cards().Children();
    for (size_t i = 0; i < cards.size(); ++i) {
        SceneObject& card = *cards[i];
        // Cards count from 0, as skinID does; an ID that matches no card leaves nowChooseSkin as
        // it was.
        const bool inUse = int32_t(i) == Global().skinID;
        if (inUse) nowChooseSkin = card.Ref();
        ShowInUse(card, inUse);
        for (const Preview& p : kPreviews)
            SetSprite(Part(card, p.image), p.folder + std::to_string(i) + p.picture);
    }
}

void SkinUI::ChooseSkin() {
    if (SceneObject* pressed = engine::ui::Selected(GetWorld())) ChooseSkin(*pressed);
}

void SkinUI::ChooseSkin(SceneObject& card) {
    // Without this return the card in use would be marked and then unmarked again as the previous
    // one.
    if (nowChooseSkin.Get() == &card) return;
    ShowInUse(card, true);
    if (SceneObject* before = nowChooseSkin.Get()) ShowInUse(*before, false);
    nowChooseSkin = card.Ref();
    Global().ChangeSkinID(card.SiblingIndex());
}

void SetBGUI::CheckNowChooseBG() {
    const int32_t b = Global().bgID;
    // Both groups share one run of numbers, so the number alone tells the group;
    // kLastPlainBackground itself is still plain.
    const std::string group = b <= kLastPlainBackground ? "Window/PureBgGroup/" : "Window/GradientBgGroup/";
    SceneObject& swatch = Part(Object(), group + std::to_string(b));
    nowChooseBG = swatch.Ref();
    Part(swatch, "IsChoose").SetActive(true);
}

void SetBGUI::ChooseBG() {
    if (SceneObject* pressed = engine::ui::Selected(GetWorld())) ChooseBG(*pressed);
}

void SetBGUI::ChooseBG(SceneObject& swatch) {
    if (nowChooseBG.Get() == &swatch) return;
    int32_t number = 0;
    const std::string& name = swatch.Name();
    // Throws before the record changes if the name does not begin with a number or the number
    // overflows int32_t. Characters after the digits are ignored.
    if (std::from_chars(name.data(), name.data() + name.size(), number).ec != std::errc())
        throw std::runtime_error("background swatch \"" + swatch.Path() + "\" is not named by a number");
    Global().ChangeBgID(number);
    if (SceneObject* background = backGround.Get())
        if (auto* ctrl = background->GetComponent<BgCtrl>()) ctrl->ChangeBG();
    Part(swatch, "IsChoose").SetActive(true);
    if (SceneObject* before = nowChooseBG.Get()) Part(*before, "IsChoose").SetActive(false);
    nowChooseBG = swatch.Ref();
}

}  // namespace menu
