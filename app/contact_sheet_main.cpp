// vimble-contact-sheet: every class of the art library drawn in a labelled grid, into one PNG.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "backends/headless/Screenshot.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"

namespace {

using namespace vimble;

constexpr int kColumns = 5;
constexpr double kCellWidth = 260;
constexpr double kCellHeight = 320;
constexpr double kLabelHeight = 44;
constexpr double kPadding = 14;
constexpr double kHeaderHeight = 70;

std::unique_ptr<TextField> label(const std::string& text, Rect box, double size, std::uint32_t rgb) {
    auto field = std::make_unique<TextField>();
    field->setFormat({.font = "body", .size = size, .colour = Colour::hex(rgb), .align = TextAlign::Center});
    field->setBox(box);
    field->setWordWrap(true);
    field->setText(text);
    return field;
}

// A small red cross where the class's origin (its registration point) lies.
std::unique_ptr<Element> originMark(Point at) {
    auto mark = std::make_unique<Element>();
    mark->x = at.x;
    mark->y = at.y;
    mark->graphics().lineStyle(2, 0xFF3344, 0.9);
    mark->graphics().moveTo(-7, 0);
    mark->graphics().lineTo(7, 0);
    mark->graphics().moveTo(0, -7);
    mark->graphics().lineTo(0, 7);
    return mark;
}

// Builds one class into a cell, scaled to fit, and notes what the sheet had to change to show it.
void addCell(Stage& stage, const ArtLibrary& art, const std::string& name, int index) {
    const double cx = (index % kColumns) * kCellWidth;
    const double cy = kHeaderHeight + (index / kColumns) * kCellHeight;
    auto& cell = stage.addChild(std::make_unique<Element>());
    cell.x = cx;
    cell.y = cy;
    cell.graphics().beginFill(0x3A3F44);
    cell.graphics().drawRoundRect(6, 6, kCellWidth - 12, kCellHeight - 12, 14);
    cell.graphics().endFill();

    auto element = art.build(name);
    std::string note;
    if (!element->visible) {
        element->visible = true;
        note = " (hidden)";
    }
    const Rect b = element->getBounds(nullptr);
    const double areaW = kCellWidth - 2 * kPadding, areaH = kCellHeight - kLabelHeight - 2 * kPadding;
    Point origin{kCellWidth / 2, kPadding + areaH / 2};
    if (b.empty()) {
        note += " (empty)";
    } else {
        const double scale = std::min({areaW / b.width, areaH / b.height, 2.0});
        element->scaleX = element->scaleY = scale;
        element->x = kCellWidth / 2 - (b.x + b.width / 2) * scale;
        element->y = kPadding + areaH / 2 - (b.y + b.height / 2) * scale;
        origin = {element->x, element->y};
        if (scale < 0.999) note += " " + std::to_string(int(scale * 100 + 0.5)) + "%";
    }
    cell.addChild(std::move(element));
    cell.addChild(originMark(origin));
    cell.addChild(
        label(name + note, {8, kCellHeight - kLabelHeight - 8, kCellWidth - 16, kLabelHeight}, 14, 0xF2EEE4));
}

// One class alone at its design size, on a plain backdrop, for a close look.
int renderOne(const ArtLibrary& art, const std::string& name, double zoom, const std::filesystem::path& out) {
    auto element = art.build(name);
    element->visible = true;
    element->scaleX = element->scaleY = zoom;
    const Rect b = element->localMatrix().transformRect(element->getBounds(nullptr));
    const double margin = 16;
    Stage stage(static_cast<int>(std::max(b.width, 1.0) + 2 * margin),
                static_cast<int>(std::max(b.height, 1.0) + 2 * margin));
    stage.graphics().beginFill(0x3A3F44);
    stage.graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
    stage.graphics().endFill();
    element->x = margin - b.x;
    element->y = margin - b.y;
    stage.addChild(std::move(element));
    if (std::string failure = saveScreenshot(stage, out); !failure.empty()) {
        std::cerr << "vimble-contact-sheet: " << failure << "\n";
        return 1;
    }
    std::cout << "wrote " << out.string() << " (" << name << ")\n";
    return 0;
}

int usage() {
    std::cerr << "usage: vimble-contact-sheet [--out FILE] [--art DIR] [--class NAME [--zoom FACTOR]]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = VIMBLE_DOCS_DIR "/contact-sheet.png";
    std::filesystem::path artDir = gameFilesDir();
    std::string only;
    double zoom = 1;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--out") == 0)
            out = argv[++i];
        else if (i + 1 < argc && std::strcmp(argv[i], "--art") == 0)
            artDir = argv[++i];
        else if (i + 1 < argc && std::strcmp(argv[i], "--class") == 0)
            only = argv[++i];
        else if (i + 1 < argc && std::strcmp(argv[i], "--zoom") == 0)
            zoom = std::clamp(std::atof(argv[++i]), 0.05, 8.0);
        else
            return usage();
    }
    try {
        const ArtLibrary art = ArtLibrary::load(artDir);
        if (!out.parent_path().empty()) std::filesystem::create_directories(out.parent_path());
        if (!only.empty()) return renderOne(art, only, zoom, out);
        const auto names = art.classNames();
        const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
        Stage stage(static_cast<int>(kColumns * kCellWidth),
                    static_cast<int>(kHeaderHeight + rows * kCellHeight));
        stage.graphics().beginFill(0x24282C);
        stage.graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
        stage.graphics().endFill();
        stage.addChild(label("Vimble art library: " + std::to_string(names.size()) + " classes",
                             {0, 18, double(stage.stageWidth()), 44}, 26, 0xF7E27C));
        for (size_t i = 0; i < names.size(); ++i) addCell(stage, art, names[i], static_cast<int>(i));
        if (std::string failure = saveScreenshot(stage, out); !failure.empty()) {
            std::cerr << "vimble-contact-sheet: " << failure << "\n";
            return 1;
        }
        std::cout << "wrote " << out.string() << " (" << names.size() << " classes)\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "vimble-contact-sheet: " << e.what() << "\n";
        return 1;
    }
}
