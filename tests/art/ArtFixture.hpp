// A throwaway art folder written by a test: a palette, class files and optionally a font list.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <map>
#include <string>

namespace vimble::testing_art {

constexpr const char* kPalette = R"({"colours": {"wood": "#C08040", "chalk": "#F0F0E0"}})";

class ArtFolder {
public:
    // A folder of its own: CTest runs each test as a process, many at once.
    explicit ArtFolder(const std::string& tag) {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / ("vimble_art_" + tag + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the art");
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "classes");
    }
    ~ArtFolder() { std::filesystem::remove_all(dir_); }

    // Writes a file under the folder, creating its directories.
    void write(const std::string& relative, const std::string& content) const {
        auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace vimble::testing_art
