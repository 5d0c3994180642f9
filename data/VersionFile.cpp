// The version file: the running version, written at every start, read to spot an update.
#include "data/Data.hpp"

namespace vimble {

namespace {
constexpr const char* kVersionFile = "Preferences/version.txt";
}  // namespace

std::optional<std::string> Data::readVersionFile() {
    return runtime().files().readText(kVersionFile);
}

void Data::saveFile() {
    StorageResult written = runtime().files().writeText(kVersionFile, *currentVersion);
    // Said once: a folder that cannot be written stays so for the whole run.
    if (!written && !versionWriteReported_) {
        runtime().reportProblem(written.error());
        versionWriteReported_ = true;
    }
}

}  // namespace vimble
