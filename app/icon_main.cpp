// vimble-icon: the game's icon, one of its own wooden boxes, drawn from the art library at every
// size the desktop asks for, as PNGs and a scalable SVG (the largest PNG inside), in hicolor order.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "backends/render/Compositor.hpp"
#include "backends/render/Renderer.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/display/Stage.hpp"

namespace {

using namespace vimble;

constexpr const char* kIconClass = "CLASS_big_woodbox_table";
constexpr std::array<int, 9> kSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr double kFill = 0.94;  // of the square the box takes, leaving room for its soft edge

std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// The icon at one size, on a transparent square; "" or what went wrong.
std::string drawIcon(const ArtLibrary& art, Renderer& renderer, int size, const std::filesystem::path& file) {
    Stage stage(size, size);
    auto box = art.build(kIconClass);
    const Rect b = box->getBounds(nullptr);
    const double scale = kFill * size / std::max(b.width, b.height);
    box->scaleX = box->scaleY = scale;
    box->x = size / 2.0 - (b.x + b.width / 2) * scale;
    box->y = size / 2.0 - (b.y + b.height / 2) * scale;
    stage.addChild(std::move(box));
    DrawList list = renderer.build(stage);
    list.background = Colour::hex(0x000000, 0);
    Compositor compositor;
    std::filesystem::create_directories(file.parent_path());
    return writePng(compositor.composite(list), file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vimble-icon NAME HICOLOR_DIR\n";
        return 2;
    }
    const std::string name = argv[1];
    const std::filesystem::path out = argv[2];
    try {
        const ArtLibrary art = ArtLibrary::load(gameFilesDir());
        Renderer renderer(gameFilesDir());
        for (int size : kSizes) {
            const std::string dir = std::to_string(size) + "x" + std::to_string(size);
            if (std::string failure = drawIcon(art, renderer, size, out / dir / "apps" / (name + ".png"));
                !failure.empty()) {
                std::cerr << "vimble-icon: " << failure << "\n";
                return 1;
            }
        }
        const int largest = kSizes.back();
        const std::string dir = std::to_string(largest) + "x" + std::to_string(largest);
        std::ifstream png(out / dir / "apps" / (name + ".png"), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
        const std::filesystem::path svg = out / "scalable" / "apps" / (name + ".svg");
        std::filesystem::create_directories(svg.parent_path());
        std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << largest
                           << "\" height=\"" << largest << "\" viewBox=\"0 0 " << largest << " " << largest
                           << "\">\n"
                           << "<image width=\"" << largest << "\" height=\"" << largest
                           << "\" href=\"data:image/png;base64," << base64(bytes) << "\"/>\n</svg>\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "vimble-icon: " << e.what() << "\n";
        return 1;
    }
}
