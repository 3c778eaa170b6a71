/*
 * Keeps one table of default materials by path and hands out copies, so changing an instance
 * leaves the defaults alone.
 */
#include "engine/render/Material.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace engine {
namespace {
std::map<std::string, Material, std::less<>>& Registry() {
    // Built on first use, so registering works even during another file's static initialisation;
    // std::less<> lets find take a string_view without making a string.
    static std::map<std::string, Material, std::less<>> registry;
    return registry;
}
}  // namespace

float Material::GetFloat(std::string_view name) const {
    const float* value = floats.Find(name);
    return value ? *value : 0.0f;
}

Color Material::GetColor(std::string_view name) const {
    const Color* value = colors.Find(name);
    return value ? *value : Color{};
}

void MaterialLibrary::Register(const std::string& path, Material defaults) {
    // Registering a path again replaces its defaults; instances already created keep their values.
    Registry().insert_or_assign(path, std::move(defaults));
}

std::shared_ptr<Material> MaterialLibrary::Create(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) throw std::runtime_error("unknown material \"" + std::string(path) + "\"");
    return std::make_shared<Material>(it->second);
}

}  // namespace engine
