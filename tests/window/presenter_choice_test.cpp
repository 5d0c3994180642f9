// The presenter chosen from what the renderer really draws with, and the GL probe's remembered answer.
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/sdl/GlProbe.hpp"
#include "backends/sdl/PresenterChoice.hpp"

namespace vimble {
namespace {

// Checks how a presenter is picked from what the renderer reports, and how a probed GL renderer
// name is remembered in a small file. In the choice, a named wish beats everything else, and an
// empty one leaves the decision to the renderer's name and the GL string: software drawing gets
// the Surface kind, the rest Geometry. The cache test is one sequence on one file, so each read
// depends on the writes before it.
TEST(PresenterChoice, FollowsWhatTheRendererReallyDrawsWith) {
    struct Case {
        const char* wanted;
        const char* renderer;
        const char* gl;
        PresenterKind kind;
    };
    // The Radeon row carries "LLVM 15.0.6" just as the llvmpipe row does, so that word alone must
    // not count as a sign of software drawing. An empty GL string does not decide either: "metal"
    // without one is still Geometry.
    const Case cases[] = {
        {"", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", PresenterKind::Surface},
        {"", "opengles2", "softpipe", PresenterKind::Surface},
        {"", "opengl", "Software Rasterizer", PresenterKind::Surface},
        {"", "opengl", "Mesa DRI swrast", PresenterKind::Surface},
        {"", "software", "", PresenterKind::Surface},
        {"", "", "", PresenterKind::Surface},
        {"", "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", PresenterKind::Geometry},
        {"", "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresenterKind::Geometry},
        {"", "metal", "", PresenterKind::Geometry},
        {"geometry", "opengl", "llvmpipe", PresenterKind::Geometry},
        {"composite", "opengl", "llvmpipe", PresenterKind::Composite},
        {"surface", "opengl", "NVIDIA GeForce GTX 1080/PCIe/SSE2", PresenterKind::Surface},
    };
    for (const Case& c : cases) {
        PresenterChoice choice = choosePresenterKind(c.wanted, c.renderer, c.gl);
        EXPECT_EQ(choice.kind, c.kind)
            << c.wanted << " / " << c.renderer << " / " << c.gl << ": " << choice.why;
        EXPECT_FALSE(choice.why.empty());
    }
}

TEST(GlProbeCache, RemembersTheAnswerForTheSameDisplayOnly) {
    const auto file = std::filesystem::path(testing::TempDir()) / "gl-renderer-test";
    // The name is fixed, so a file left by an earlier run would spoil the first expectation.
    std::filesystem::remove(file);
    EXPECT_EQ(readGlProbeCache(file, "x11 :0"), std::nullopt) << "no file yet";
    writeGlProbeCache(file, "x11 :0", "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(readGlProbeCache(file, "x11 :0"), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(readGlProbeCache(file, "x11 :1"), std::nullopt) << "another display may have another GPU";
    writeGlProbeCache(file, "x11 :1", "AMD Radeon RX 6600");
    EXPECT_EQ(readGlProbeCache(file, "x11 :1"), "AMD Radeon RX 6600");
    EXPECT_EQ(readGlProbeCache(file, "x11 :0"), std::nullopt) << "the last display's answer alone is kept";
    // The line break makes the write leave the file as it was, so the next read still finds the
    // answer stored for :1.
    writeGlProbeCache(file, "x11 :1", "two\nlines");
    EXPECT_EQ(readGlProbeCache(file, "x11 :1"), "AMD Radeon RX 6600") << "a name that would break the file";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace vimble
