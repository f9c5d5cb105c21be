// A fresh folder under $TMPDIR (or /tmp) for one test, removed with all it
// holds when the test ends; path is empty when none could be made.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TempFolder {
    explicit TempFolder(const std::string& prefix = "mirolan-")
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder()
    {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string At(const std::string& rel) const { return path + "/" + rel; }
    // Writes a file, making the folders on its way.
    void Write(const std::string& rel, const std::vector<std::uint8_t>& data) const
    {
        std::filesystem::create_directories(std::filesystem::path(At(rel)).parent_path());
        std::ofstream(At(rel), std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    std::vector<std::uint8_t> Read(const std::string& rel) const
    {
        std::ifstream in(At(rel), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Also true for a dangling link.
    bool Exists(const std::string& rel) const { return std::filesystem::exists(std::filesystem::symlink_status(At(rel))); }

    std::string path;
};
