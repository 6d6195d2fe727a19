#pragma once
// Test helpers: a fresh folder per test, and a log sink that keeps the lines it sees.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace bhtest {

/// A path under the system's temporary folder that no other test process uses: two checkouts
/// running their suites at once never share a folder. Nothing is created.
inline std::filesystem::path uniqueTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(static_cast<long>(getpid())));
}

class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bh-platform-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool has(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    /// File names in the folder that start with `prefix`, sorted.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path_)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::filesystem::path path_;
};

/// Collects warning and error lines while alive, and keeps them off standard error.
class LogCapture {
  public:
    LogCapture() {
        id_ = bh::Log::addSink([this](bh::LogLevel level, std::string_view line) {
            if (level >= bh::LogLevel::Warning) lines.emplace_back(line);
        });
        bh::Log::setConsoleOutput(false);
    }
    ~LogCapture() {
        bh::Log::removeSink(id_);
        bh::Log::setConsoleOutput(true);
    }
    bool contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

}  // namespace bhtest
