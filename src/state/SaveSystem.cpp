#include "state/SaveSystem.h"

#include <system_error>

#include <fmt/format.h>

#include "engine/io/BoundedJson.h"
#include "engine/io/PersistentData.h"

namespace fs = std::filesystem;

namespace game {
namespace {

// A real record is about 1 KB; the limits keep a damaged or hostile file from
// exhausting the memory or the stack before it can be set aside.
constexpr engine::JsonLimits kRecordLimits{.maxBytes = 1024 * 1024, .maxDepth = 16};

}  // namespace

fs::path SaveSystem::PathOf(const std::string& fileName) { return engine::PersistentData::Get() / fileName; }

void SaveSystem::SaveText(const std::string& fileName, const std::string& text) {
    const auto written = engine::PersistentData::WriteFile(fileName, text);
    if (!written.failure.empty()) {
        ReportSaveFailure(fileName, written.failure, written.repeated);
        return;
    }
    engine::Log::Write("存储成功");
}

// The cause is shown once; while saves keep failing the same way, each one
// only adds "存储失败" to the log. The record in memory stays as it is, and the
// next save that succeeds writes it whole.
void SaveSystem::ReportSaveFailure(const std::string& fileName, const std::string& reason, bool repeated) {
    if (repeated) {
        engine::Log::Write("存储失败");
        return;
    }
    engine::Log::Warn(fmt::format("{}: not saved: {}", fileName, reason));
    engine::Log::Warn("存储失败");
}

std::optional<nlohmann::json> SaveSystem::ReadDocument(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code error;
    if (!fs::exists(path, error)) {
        engine::Log::Write("读取失败");
        return std::nullopt;
    }
    auto parsed = engine::ReadBoundedJsonFile(path, kRecordLimits);
    if (!parsed) {
        RejectFile(fileName, parsed.error);
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

void SaveSystem::RejectFile(const std::string& fileName, const std::string& reason) {
    // A second game on the folder must not move the first one's record away.
    if (!engine::PersistentData::CanSave()) {
        engine::Log::Warn(fmt::format("{}: cannot be loaded ({}); left in place, as this run saves nothing",
                                       fileName, reason));
        engine::Log::Write("读取失败");
        return;
    }
    const auto moved = engine::MoveAside(PathOf(fileName));
    if (!moved.failure.empty())
        engine::Log::Warn(fmt::format("{}: cannot be loaded ({}) and cannot be moved aside ({}); the next save "
                                       "replaces it",
                                       fileName, reason, moved.failure));
    else
        engine::Log::Warn(
            fmt::format("{}: cannot be loaded ({}); kept as \"{}\"", fileName, reason, moved.aside.string()));
    engine::Log::Write("读取失败");
}

void SaveSystem::DeleteSaveFile(const std::string& fileName) {
    std::error_code error;
    if (!engine::PersistentData::CanSave())
        error = std::make_error_code(std::errc::device_or_resource_busy);
    else
        fs::remove(PathOf(fileName), error);
    if (error) {
        engine::Log::Warn(fmt::format("{}: cannot delete: {}", fileName, error.message()));
        engine::Log::Warn("删除失败");
        return;
    }
    engine::Log::Write("删除成功");
}

}  // namespace game
