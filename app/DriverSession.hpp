// The driver's program apart from its input and output: started from its command line, then fed one
// line at a time. vimble-drive reads the lines from standard input; the browser's driver page gets
// them from its script.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Driver.hpp"
#include "backends/render/FrameTrace.hpp"
#include "runtime/storage/FolderLock.hpp"

namespace vimble {

class DriverSession {
public:
    // What a start printed and, when the game did not start, the program's exit code.
    struct Start {
        std::unique_ptr<DriverSession> session;  // null: the program ends with exitCode
        int exitCode = 0;
        std::string out;  // for standard output (the help)
        std::string err;  // for standard error: one line on why the game cannot start
    };

    // args excludes the program name; `started` is when the program began, the frame trace's zero.
    // Screenshots go through writeFrame when one is given (the page's canvas), else to PNG files.
    static Start start(const std::vector<std::string>& args, TraceClock::time_point started,
                       FrameWriter writeFrame = {});

    // The answer to one line, or nothing for a blank line.
    std::optional<std::string> handleLine(const std::string& line);
    bool quitRequested() const { return driver_.quitRequested(); }
    // Writes the frame trace out whole; the program ends next, as a killed app ends.
    void endTrace() { trace_.reset(); }
    // The data folder the driver made for itself when none was named, for the program to remove
    // at its end; empty when the folder was named.
    const std::filesystem::path& madeDataDir() const { return madeDataDir_; }
    Driver& driver() { return driver_; }

    DriverSession(FolderLock lock, RuntimeConfig config, FrameWriter writeFrame)
        : lock_(std::move(lock)), driver_(std::move(config), std::move(writeFrame)) {}

private:
    FolderLock lock_;
    Driver driver_;
    std::optional<FrameTrace> trace_;
    std::filesystem::path madeDataDir_;
};

}  // namespace vimble
