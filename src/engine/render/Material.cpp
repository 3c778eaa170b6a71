#include "engine/render/Material.h"

#include <stdexcept>

namespace engine {
namespace {
std::map<std::string, Material>& Registry() {
    static std::map<std::string, Material> registry;
    return registry;
}
}  // namespace

float Material::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors.find(name);
    return it == colors.end() ? Color{} : it->second;
}

void MaterialLibrary::Register(const std::string& path, Material defaults) {
    Registry().insert_or_assign(path, std::move(defaults));
}

std::shared_ptr<Material> MaterialLibrary::Create(const std::string& path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) throw std::runtime_error("unknown material \"" + path + "\"");
    return std::make_shared<Material>(it->second);
}

}  // namespace engine
