#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// A shader's few named values of one kind, sorted by name in one block, so
// that copying them for every plane is one allocation, not one per value.
template <class T>
class NamedValues {
public:
    using Entry = std::pair<std::string, T>;

    const T* Find(std::string_view name) const {
        auto it = LowerBound(entries, name);
        return it != entries.end() && it->first == name ? &it->second : nullptr;
    }
    void Set(std::string_view name, T value) {
        auto it = LowerBound(entries, name);
        if (it != entries.end() && it->first == name) it->second = value;
        else entries.emplace(it, std::string(name), value);
    }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    template <class Entries>  // const or not
    static auto LowerBound(Entries& entries, std::string_view name) {
        return std::lower_bound(entries.begin(), entries.end(), name,
                                [](const Entry& entry, std::string_view key) { return entry.first < key; });
    }

    std::vector<Entry> entries;
};

// Named float and colour parameters of a shader. Each sprite that uses a material
// holds its own instance, so changing one plane's parameters leaves the others alone.
class Material {
public:
    explicit Material(std::string resourcePath) : path(std::make_shared<const std::string>(std::move(resourcePath))) {}
    const std::string& Path() const { return *path; }

    bool HasFloat(std::string_view name) const { return floats.Find(name) != nullptr; }
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats.Set(name, value); }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value) { colors.Set(name, value); }
    const NamedValues<float>& Floats() const { return floats; }
    const NamedValues<Color>& Colors() const { return colors; }

private:
    // Shared by the copies of a registered material: the path never changes.
    std::shared_ptr<const std::string> path;
    NamedValues<float> floats;
    NamedValues<Color> colors;
};

// Materials by resource path: each call gives a new instance with the registered defaults.
class MaterialLibrary {
public:
    static void Register(const std::string& path, Material defaults);
    static std::shared_ptr<Material> Create(std::string_view path);  // throws for an unknown path
};

}  // namespace engine
