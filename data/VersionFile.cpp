// The version file: the running version, written at every start, read to spot an update.
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr const char* kVersionFile = "Preferences/version.txt";
}  // namespace

std::optional<std::string> GAME_root::readVersionFile() {
    return runtime_.files().readText(kVersionFile);
}

void GAME_root::saveFile() {
    StorageResult written = runtime_.files().writeText(kVersionFile, *currentVersion);
    // Said once: a folder that cannot be written stays so for the whole run.
    if (!written && !versionWriteReported_) {
        runtime_.reportProblem(written.error());
        versionWriteReported_ = true;
    }
}

}  // namespace vimble
