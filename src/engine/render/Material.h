#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Math.h"

namespace engine {

// Named float and colour parameters of a shader. Each sprite that uses a material
// holds its own instance, so changing one plane's parameters leaves the others alone.
class Material {
public:
    explicit Material(std::string resourcePath) : path(std::move(resourcePath)) {}
    const std::string& Path() const { return path; }

    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { colors[name] = value; }
    const std::map<std::string, float>& Floats() const { return floats; }
    const std::map<std::string, Color>& Colors() const { return colors; }

private:
    std::string path;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
};

// Materials by resource path: each call gives a new instance with the registered defaults.
class MaterialLibrary {
public:
    static void Register(const std::string& path, Material defaults);
    static std::shared_ptr<Material> Create(const std::string& path);  // throws for an unknown path
};

}  // namespace engine
