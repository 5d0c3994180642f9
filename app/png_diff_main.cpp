// vimble-png-diff: how far apart two PNGs of the same size are, pixel by pixel.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vimble-png-diff A.png B.png\n");
        return 2;
    }
    cairo_surface_t* a = cairo_image_surface_create_from_png(argv[1]);
    cairo_surface_t* b = cairo_image_surface_create_from_png(argv[2]);
    for (auto [s, name] : {std::pair{a, argv[1]}, std::pair{b, argv[2]}}) {
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "vimble-png-diff: cannot read %s\n", name);
            return 2;
        }
    }
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
        std::printf("{\"same_size\":false}\n");
        return 1;
    }
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    int maxDiff = 0;
    long differing = 0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + static_cast<long>(y) * sa);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + static_cast<long>(y) * sb);
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst =
                    std::max(worst, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
            if (worst > 0) ++differing;
            maxDiff = std::max(maxDiff, worst);
        }
    }
    std::printf("{\"same_size\":true,\"max_channel_diff\":%d,\"differing_pixels\":%ld,\"pixels\":%ld}\n",
                maxDiff, differing, static_cast<long>(w) * h);
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return 0;
}
