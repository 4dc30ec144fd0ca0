/*
 * Draws a few fixed pictures pixel by pixel and saves them as PNG files where they are missing.
 * RenderMissing picks a drawing function by name, receives a surface it must free, and hands it to
 * SavePngWhole. The outlined shapes are given as inside tests: Coverage samples such a test to get
 * an edge alpha, and Blend lays a colour over the pixel with it. The cloth is instead computed
 * directly for every pixel.
 */
#include "platform/sdl/shape_pictures.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <system_error>

#include "engine/log.hpp"
#include "platform/sdl/png_file.hpp"

namespace Platform::Sdl {

namespace {

// The cost grows with the square: 4 per axis makes 16 tests per pixel and edge alphas in steps of
// 1/16.
constexpr int kSamples = 4;  // per axis, for smooth edges

// The share of pixel (x, y) that `inside` covers, from kSamples x kSamples points in it.
float Coverage(int x, int y, const std::function<bool(float, float)>& inside) {
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            // Samples sit at the centres of the sub-cells, at offsets 0.125, 0.375, 0.625 and
            // 0.875, so the shape is not shifted to one side. Four hits give 4 / 16 = 0.25.
            if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples))
                ++hits;
        }
    }
    return static_cast<float>(hits) / (kSamples * kSamples);
}

// Valid for surfaces of 4 bytes per pixel, with x and y inside them; there is no bounds check.
// Rows are stepped by pitch, which may be more than width * 4.
std::uint8_t* PixelAt(SDL_Surface* surface, int x, int y) {
    return static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
}

// `color` (RGB) at `alpha` over the pixel, both with straight alpha.
void Blend(std::uint8_t* pixel, const std::uint8_t color[3], float alpha) {
    // What shows through of the old pixel: its own alpha times what the new colour leaves free.
    // White at 0.5 over opaque black gives under 0.5, out 1 and a grey of 128; over a transparent
    // pixel it stays pure white with alpha 128.
    const float under = static_cast<float>(pixel[3]) / 255.0f * (1 - alpha);
    const float out = alpha + under;
    // Both layers are transparent, and the division by out below would be by zero.
    if (out <= 0)
        return;
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<std::uint8_t>(
            std::lround((static_cast<float>(color[c]) * alpha + pixel[c] * under) / out));
    }
    pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

// RGBA32 means the bytes R, G, B, A in memory on any machine, which Blend relies on when it takes
// pixel[3] as alpha. The surface starts fully transparent; the caller owns it, and null means SDL
// could not make it.
SDL_Surface* NewSurface(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr)
        SDL_FillRect(surface, nullptr, 0);
    return surface;
}

SDL_Surface* Ring() {
    const int size = ShapePictures::kRingSize;
    SDL_Surface* surface = NewSurface(size, size);
    if (surface == nullptr)
        return nullptr;
    const float centre = static_cast<float>(size) / 2;
    // The two pixels of margin keep the smoothed outer edge from being cut off by the picture's
    // border. At size 256 the outer radius is 126 and the inner one 126 * 0.72 = 90.72.
    const float outer = centre - 2;
    const float inner = outer * (1 - ShapePictures::kRingWidth);
    const std::uint8_t white[3] = {255, 255, 255};
    auto inRing = [&](float x, float y) {
        const float d = std::hypot(x - centre, y - centre);
        return d >= inner && d <= outer;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (float alpha = Coverage(x, y, inRing); alpha > 0)
                Blend(PixelAt(surface, x, y), white, alpha);
        }
    }
    return surface;
}

// The chat picture with a red dot, ringed in white so that it reads on any background.
SDL_Surface* Unread(const std::filesystem::path& chat) {
    SDL_Surface* surface = nullptr;
    if (SDL_Surface* loaded = IMG_Load(chat.c_str())) {
        // Converted because PixelAt and Blend need 4-byte RGBA pixels, whatever format the file
        // decoded to.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    } else {
        Log::Warning("cannot read " + chat.string() + " for the unread mark: " + IMG_GetError());
        // Without the chat picture the dot is still drawn, on a transparent canvas.
        surface = NewSurface(136, 128);
    }
    if (surface == nullptr)
        return nullptr;
    // The dot scales with the shorter side and stays one pixel off the top and right edges. For
    // 136 x 128 the radius is 30.72, the white border about 5.5 and the centre (104.28, 31.72).
    const float radius = 0.24f * static_cast<float>(std::min(surface->w, surface->h));
    const float border = radius * 0.18f;
    const float cx = static_cast<float>(surface->w) - radius - 1;
    const float cy = radius + 1;
    const std::uint8_t white[3] = {255, 255, 255}, red[3] = {229, 38, 38};
    auto within = [&](float r) {
        return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= r; };
    };
    const auto dot = within(radius), fill = within(radius - border);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (float alpha = Coverage(x, y, dot); alpha > 0)
                Blend(PixelAt(surface, x, y), white, alpha);
            // Red goes on after white, so that its smoothed edge mixes with the white disc and not
            // with the chat picture.
            if (float alpha = Coverage(x, y, fill); alpha > 0)
                Blend(PixelAt(surface, x, y), red, alpha);
        }
    }
    return surface;
}

// The table's cloth: a green lit in the middle and darker toward the rim, with a faint weave so
// that the gradient shows no bands when it is stretched over the window.
SDL_Surface* Felt() {
    const int width = ShapePictures::kFeltWidth, height = ShapePictures::kFeltHeight;
    SDL_Surface* surface = NewSurface(width, height);
    if (surface == nullptr)
        return nullptr;
    const float centre[3] = {24, 110, 58}, rim[3] = {6, 46, 24};
    // A fixed seed makes the weave come out the same on every run.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / width * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / height * 2 - 1;
            // Flat in the middle up to a distance of 0.25, fully rim-coloured from 1.35, which
            // lies just beyond the corners. At the middle of the right edge the distance is about
            // 1, so d is about 0.68, t about 0.76 and green about 61 before the grain.
            const float d = std::clamp((std::hypot(dx, dy * 0.9f) - 0.25f) / 1.1f, 0.0f, 1.0f);
            // Smoothstep: the slope is zero at both ends, so no visible ring appears where the
            // gradient starts.
            const float t = d * d * (3 - 2 * d);
            noise = noise * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, shifted to -3.5 to 3.5. All three channels get the
            // same grain, which changes brightness rather than adding coloured specks.
            const float grain = static_cast<float>(noise >> 29) - 3.5f;
            std::uint8_t* pixel = PixelAt(surface, x, y);
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(
                    std::clamp(centre[c] + (rim[c] - centre[c]) * t + grain, 0.0f, 255.0f));
            pixel[3] = 255;
        }
    }
    return surface;
}

// White, with round corners of a quarter of its side: panels and buttons tint it and draw it
// sliced, so the corners keep their shape at any size.
SDL_Surface* Rounded() {
    const int size = ShapePictures::kRoundedSize;
    SDL_Surface* surface = NewSurface(size, size);
    if (surface == nullptr)
        return nullptr;
    const float radius = static_cast<float>(size) / 4;
    const float far = static_cast<float>(size) - radius;
    const std::uint8_t white[3] = {255, 255, 255};
    auto inside = [&](float x, float y) {
        // The nearest point of the inner square from 16 to 48 (for side 64); being within 16 of it
        // rounds the corners and leaves the sides straight. (20, 2) is 14 away and inside, (1, 1)
        // is about 21 away and outside.
        const float cx = std::clamp(x, radius, far), cy = std::clamp(y, radius, far);
        return std::hypot(x - cx, y - cy) <= radius;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (float alpha = Coverage(x, y, inside); alpha > 0)
                Blend(PixelAt(surface, x, y), white, alpha);
        }
    }
    return surface;
}

}  // namespace

const std::vector<std::string>& ShapePictures::Names() {
    static const std::vector<std::string> kNames{"chat_unread", "timer_ring", "table_felt",
                                                 "rounded"};
    return kNames;
}

int ShapePictures::RenderMissing(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Warning("cannot create " + directory.string() + ": " + error.message());
        return 0;
    }
    int drawn = 0;
    for (const std::string& name : Names()) {
        const std::filesystem::path file = directory / (name + ".png");
        // An existing file is left alone, so after changing a drawing function its old PNG must be
        // deleted to be drawn anew.
        if (std::filesystem::exists(file))
            continue;
        // Names without a branch here fall through to Unread, so a name added to Names() needs its
        // own branch.
        SDL_Surface* surface = name == "timer_ring"   ? Ring()
                               : name == "table_felt" ? Felt()
                               : name == "rounded"    ? Rounded()
                                                      : Unread(directory / "chat.png");
        if (surface == nullptr) {
            Log::Warning("cannot draw the picture \"" + name + "\": " + SDL_GetError());
            continue;
        }
        if (SavePngWhole(surface, file))
            ++drawn;
        SDL_FreeSurface(surface);
    }
    return drawn;
}

}  // namespace Platform::Sdl
