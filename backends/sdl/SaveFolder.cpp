// Finding and making the window's save folder.
#include "backends/sdl/SaveFolder.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vimble {

namespace {

bool usable(const char* path) {
    return path && *path && std::filesystem::path(path).is_absolute();
}

std::string reason(int error) {
    if (error == EACCES || error == EPERM) return "permission denied";
    if (error == ENOTDIR) return "a file stands where a folder should be";
    return std::strerror(error);
}

}  // namespace

std::filesystem::path saveFolderFor(const char* xdgDataHome, const char* home) {
    std::filesystem::path base;
    if (usable(xdgDataHome)) {
        base = xdgDataHome;
    } else {
        if (!usable(home)) {
            const passwd* account = ::getpwuid(::getuid());
            home = account ? account->pw_dir : nullptr;
        }
        if (!usable(home))
            throw SaveFolderError("no save folder: neither XDG_DATA_HOME nor HOME names a folder");
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base.lexically_normal() / "Norvane" / "Vimble";
}

void makeSaveFolder(const std::filesystem::path& folder) {
    auto fail = [&](const std::string& why) {
        return SaveFolderError("the save folder " + folder.string() + " cannot be used (" + why + ")");
    };
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        // The root is always there; the browser's file system answers EINVAL to making it.
        if (made == made.root_path()) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) throw fail(reason(errno));
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) throw fail(reason(errno));
    if (!S_ISDIR(status.st_mode)) throw fail("it is not a folder");
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) throw fail(reason(errno));
}

std::filesystem::path privateStorageFolder() {
    const std::filesystem::path folder = saveFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    makeSaveFolder(folder);
    return folder;
}

}  // namespace vimble
