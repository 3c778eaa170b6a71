/*
 * Checks that materials created from a registered path start with its values and then change
 * independently, and that a material keeps one float per name, in name order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace {
using engine::Material;
using engine::MaterialLibrary;

// Keeps the order in which Floats() yields its entries, so the comparison below tests order as
// well as content.
std::vector<std::string> FloatNames(const Material& material) {
    std::vector<std::string> names;
    for (const auto& [name, value] : material.Floats()) names.push_back(name);
    return names;
}

TEST(Material, CreatedCopiesAreIndependentOfEachOtherAndOfTheDefaults) {
    Material defaults("Material/TestMat");
    defaults.SetFloat("_Value", 0.5f);
    defaults.SetColor("_Color", {1, 0, 0, 1});
    MaterialLibrary::Register("Material/TestMat", defaults);

    auto first = MaterialLibrary::Create("Material/TestMat");
    auto second = MaterialLibrary::Create(std::string("Material/TestMat"));
    // Changed only after both copies exist, so shared values would show up in the second.
    first->SetFloat("_Value", 0.9f);
    first->SetColor("_Color", {0, 1, 0, 1});

    EXPECT_EQ(first->Path(), "Material/TestMat");
    EXPECT_FLOAT_EQ(first->GetFloat("_Value"), 0.9f);
    EXPECT_FLOAT_EQ(second->GetFloat("_Value"), 0.5f);
    EXPECT_FLOAT_EQ(second->GetColor("_Color").r, 1);
    // A copy made after the change still has green 0, so the registered defaults were not altered
    // either.
    EXPECT_FLOAT_EQ(MaterialLibrary::Create("Material/TestMat")->GetColor("_Color").g, 0);
    EXPECT_THROW(MaterialLibrary::Create("Material/Unknown"), std::runtime_error);
}

// Draw signatures walk the values: their order must not depend on the order they were set in.
TEST(Material, ValuesAreKeptOncePerNameInNameOrder) {
    Material material("Material/TestMat");
    // _Brightness is set twice and must be listed once.
    for (const char* name : {"_Value", "_Brightness", "_DissSize", "_Brightness"}) material.SetFloat(name, 1);
    material.SetFloat("_Value", 2);

    EXPECT_EQ(FloatNames(material), (std::vector<std::string>{"_Brightness", "_DissSize", "_Value"}));
    EXPECT_FLOAT_EQ(material.GetFloat("_Value"), 2);
    EXPECT_TRUE(material.HasFloat("_DissSize"));
    EXPECT_FALSE(material.HasFloat("_Edge"));
    // Reading a missing float gives 0, so HasFloat is needed to tell it from a stored zero.
    EXPECT_FLOAT_EQ(material.GetFloat("_Edge"), 0);
}
}  // namespace
