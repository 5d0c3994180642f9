// The window's save folder: $XDG_DATA_HOME/Norvane/Vimble, found as the XDG base directory rules say.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace vimble {

class SaveFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder for the given XDG_DATA_HOME and HOME (either may be null). An XDG_DATA_HOME that is
// empty or relative is ignored, as the rules ask, for ~/.local/share; a HOME that is empty or
// relative is replaced by the account's home folder.
std::filesystem::path saveFolderFor(const char* xdgDataHome, const char* home);

// Makes the folder and the ones on its way (only the user may enter them) and checks that the
// game can read and write it. Throws SaveFolderError naming it and saying why, such as "permission
// denied": the window keeps nothing it cannot save.
void makeSaveFolder(const std::filesystem::path& folder);

// Both of the above for this process's environment.
std::filesystem::path privateStorageFolder();

}  // namespace vimble
