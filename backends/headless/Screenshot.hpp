// PNG screenshots of the current frame, drawn as the window would draw it.
#pragma once

#include <filesystem>
#include <string>

namespace vimble {

class Stage;

// Writes the stage as a PNG; returns "" on success or a message saying what went wrong.
std::string saveScreenshot(Stage& stage, const std::filesystem::path& file);

}  // namespace vimble
