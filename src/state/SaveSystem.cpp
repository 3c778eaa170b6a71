#include "state/SaveSystem.h"

#include <system_error>

#include <fmt/format.h>

#include "engine/io/PersistentData.h"
#include "state/LocalDateTime.h"

namespace fs = std::filesystem;

namespace game {
namespace {

// "GameData.unreadable-20240501-134502", numbered when that name is taken.
fs::path AsideName(const fs::path& path) {
    const auto now = LocalDateTime::FromEpochMs(LocalDateTime::SystemNowMs());
    const std::string stamp = fmt::format(".unreadable-{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(),
                                          now.Day(), now.Hour(), now.Minute(), now.Second());
    fs::path aside = path;
    aside += stamp;
    for (int n = 2; fs::exists(aside); ++n) {
        aside = path;
        aside += fmt::format("{}-{}", stamp, n);
    }
    return aside;
}

}  // namespace

fs::path SaveSystem::PathOf(const std::string& fileName) { return engine::PersistentData::Get() / fileName; }

void SaveSystem::SaveText(const std::string& fileName, const std::string& text) {
    if (auto failure = engine::WriteFileAtomically(PathOf(fileName), text); !failure.empty()) {
        ReportSaveFailure(fileName, failure);
        return;
    }
    engine::Log::Write("存储成功");
}

void SaveSystem::ReportSaveFailure(const std::string& fileName, const std::string& reason) {
    engine::Log::Write(fmt::format("{}: not saved: {}", fileName, reason));
    engine::Log::Write("存储失败");
}

std::optional<nlohmann::json> SaveSystem::ReadDocument(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code error;
    if (!fs::exists(path, error)) {
        engine::Log::Write("读取失败");
        return std::nullopt;
    }
    const auto text = fs::is_regular_file(path, error) ? engine::ReadWholeFile(path) : std::nullopt;
    if (!text) {
        RejectFile(fileName, "it cannot be read");
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        RejectFile(fileName, "it is not valid JSON");
        return std::nullopt;
    }
    return document;
}

void SaveSystem::RejectFile(const std::string& fileName, const std::string& reason) {
    const fs::path path = PathOf(fileName);
    const fs::path aside = AsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error)
        engine::Log::Write(fmt::format("{}: cannot be loaded ({}) and cannot be moved aside ({}); the next save "
                                       "replaces it",
                                       fileName, reason, error.message()));
    else
        engine::Log::Write(fmt::format("{}: cannot be loaded ({}); kept as \"{}\"", fileName, reason, aside.string()));
    engine::Log::Write("读取失败");
}

void SaveSystem::DeleteSaveFile(const std::string& fileName) {
    std::error_code error;
    fs::remove(PathOf(fileName), error);
    if (error) {
        engine::Log::Write(fmt::format("{}: cannot delete: {}", fileName, error.message()));
        engine::Log::Write("删除失败");
        return;
    }
    engine::Log::Write("删除成功");
}

}  // namespace game
