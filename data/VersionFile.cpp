// The version file: the running version, written at every start, read to spot an update.
#include "data/Data.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr const char* kVersionFile = "Preferences/version.txt";
}  // namespace

std::optional<std::string> Data::readVersionFile() {
    std::string problem;
    std::optional<std::string> held = runtime().files().readText(kVersionFile, &problem);
    // A version file that is there but cannot be read counts as none; said once, though start-up
    // reads it twice.
    if (!problem.empty() && !versionReadReported_) {
        runtime().reportProblem("the version file " + problem);
        versionReadReported_ = true;
    }
    return held;
}

void Data::saveFile() {
    StorageResult written = runtime().files().writeText(kVersionFile, *shell().currentVersion);
    // Said once: a folder that cannot be written stays so for the whole run.
    if (!written && !versionWriteReported_) {
        runtime().reportProblem(written.error());
        versionWriteReported_ = true;
    }
}

}  // namespace vimble
