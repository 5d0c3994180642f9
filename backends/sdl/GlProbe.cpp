// The GL probe: the game's own executable started again on a pipe, and what it prints on it.
#include "backends/sdl/GlProbe.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "backends/sdl/PresenterChoice.hpp"

extern char** environ;

namespace vimble {

GlProbe::GlProbe() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string self = "/proc/self/exe";
    std::string option(kGlProbeOption);
    char* argv[] = {self.data(), option.data(), nullptr};
    // On the display server the game itself uses, whatever SDL would try first.
    const char* current = SDL_GetCurrentVideoDriver();
    std::string driver = std::string("SDL_VIDEODRIVER=") + (current ? current : "");
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 16) != "SDL_VIDEODRIVER=") env.push_back(*e);
    if (current) env.push_back(driver.data());
    env.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv, env.data()) == 0) child_ = child;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (child_ > 0)
        output_ = out[0];
    else
        close(out[0]);
}

GlProbe::~GlProbe() {
    if (child_ > 0) result(std::chrono::milliseconds(0));
}

std::optional<std::string> GlProbe::result(std::chrono::milliseconds timeout) {
    if (child_ <= 0) return std::nullopt;
    std::string text;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ended) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd wait{output_, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) break;
        char chunk[256];
        ssize_t n = read(output_, chunk, sizeof chunk);
        if (n <= 0)
            ended = true;
        else
            text.append(chunk, static_cast<size_t>(n));
    }
    close(output_);
    if (!ended) kill(child_, SIGKILL);  // hung in its GL driver: the game goes on without it
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string glDisplayKey() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* display =
        SDL_getenv(driver && std::string_view(driver) == "wayland" ? "WAYLAND_DISPLAY" : "DISPLAY");
    return std::string(driver ? driver : "") + " " + (display ? display : "");
}

std::optional<std::string> readGlProbeCache(const std::filesystem::path& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    if (file.empty() || !std::getline(in, line)) return std::nullopt;
    const auto tab = line.find('\t');
    if (tab == std::string::npos || line.compare(0, tab, key) != 0) return std::nullopt;
    return line.substr(tab + 1);
}

void writeGlProbeCache(const std::filesystem::path& file, const std::string& key,
                       const std::string& renderer) {
    if (file.empty() || renderer.find('\n') != std::string::npos) return;
    if (readGlProbeCache(file, key) == renderer) return;
    // Only a hint for the next start: a file that cannot be written costs that start the wait.
    std::ofstream(file, std::ios::trunc) << key << '\t' << renderer << '\n';
}

int printGlRenderer() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int code = 1;
    if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            std::string name = currentGlRenderer();
            if (!name.empty() && std::printf("%s\n", name.c_str()) > 0) code = 0;
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return code;
}

}  // namespace vimble
