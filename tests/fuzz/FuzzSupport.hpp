// What the harnesses share: a work folder of their own, files written from the input, and the one
// way a harness reports a broken promise (an abort, which libFuzzer keeps as a crash).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/driver/TempFolder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vimble::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void broken(const std::string& promise, std::string_view detail = {}) {
    std::fprintf(stderr, "broken promise: %s\n%.*s\n", promise.c_str(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void expect(bool holds, const std::string& promise, std::string_view detail = {}) {
    if (!holds) broken(promise, detail);
}

// Where a harness keeps its files: in memory when the system has /dev/shm, as the store harness
// syncs every save.
inline std::filesystem::path workBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                         : std::filesystem::temp_directory_path();
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) broken("a work file can be written", file.string());
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vimble::fuzz
