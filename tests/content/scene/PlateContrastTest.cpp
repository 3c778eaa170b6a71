// Every screw stands out from every plate it can sit on: the art's rule that its
// colours stay apart to the eye holds for plate colours against screw colours too.
#include <gtest/gtest.h>

#include "board/PlaneManager.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtMetrics.h"
#include "content/art/Palette.h"
#include "engine/render/Material.h"
#include "engine/sdl/PlaneLook.h"
#include "support/ColourDistance.h"

namespace {
using namespace colourtest;

// The head with its cross as drawn on the board, one over the other.
engine::Image Screw(content::ArtLibrary& art, std::string_view colour, int skin) {
    const std::string name(colour);
    engine::Image head = art.GenerateSprite("Texture/Screw/" + name).value();
    const engine::Image cross =
        art.GenerateSprite("Texture/Screw/Cross/" + std::to_string(skin) + "/" + name + "-Cross").value();
    for (size_t i = 0; i + 3 < head.rgba.size(); i += 4) {
        const double a = cross.rgba[i + 3] / 255.0;
        for (size_t c = 0; c < 3; ++c) head.rgba[i + c] = uint8_t(std::lround(head.rgba[i + c] * (1 - a) + cross.rgba[i + c] * a));
        head.rgba[i + 3] = std::max(head.rgba[i + 3], cross.rgba[i + 3]);
    }
    return head;
}

// A plate of palette entry `entry` at a shown layer position, as its material draws it at rest.
Lab Plate(int entry, int position) {
    const auto& colour = board::PlaneManager::kPalette[entry];
    engine::Material material(engine::sdl::kPlaneMaterial);
    material.SetColor("_Color", board::PlaneManager::HexToColor(colour.hex));
    material.SetFloat("_Brightness", colour.brightness);
    const float shade = 1 - board::PlaneManager::kDepthShade * float(position);
    const engine::Color body = engine::sdl::LookOf({shade, shade, shade, 1}, &material).body;
    return ToLab(body.r * 255, body.g * 255, body.b * 255);
}
}  // namespace

TEST(PlateContrast, EveryScrewColourStandsApartFromEveryPlateColourOnEveryShownLayer) {
    content::ArtLibrary art;
    // Any level can deal any screw colour onto a plate of any palette entry.
    for (int skin = 0; skin < content::kSkinCount; ++skin)
        for (const content::ScrewColour& screw : content::kScrewColours) {
            const Lab seen = MeanColour(Screw(art, screw.name, skin));
            for (int entry = 0; entry < 7; ++entry)
                for (int position = 0; position < board::PlaneManager::kShownBand; ++position)
                    EXPECT_GT(DeltaE(seen, Plate(entry, position)), kApartToTheEye)
                        << screw.name << " screw (skin " << skin << ") on palette entry " << entry << " at layer " << position;
        }
}
