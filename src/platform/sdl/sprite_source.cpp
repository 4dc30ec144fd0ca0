#include "platform/sdl/sprite_source.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace Platform::Sdl {

namespace {

// Width and height from a PNG's header chunk; zero when the file is no PNG.
Vec2 PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return {};
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (head[i] != kSignature[i])
            return {};
    }
    auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(head[at]) << 24 |
               static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    return {static_cast<float>(word(16)), static_cast<float>(word(20))};
}

// Marks keys made here, so that Of never reinterprets a key someone else made.
struct TaggedSource {
    const void* tag;
    SpriteSource source;
};
constexpr char kTag = 0;

}  // namespace

SpriteRef SpriteSource::Make(std::string name, std::filesystem::path file) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->pixelSize = PngSize(file);
    sprite->texture = std::make_shared<TaggedSource>(TaggedSource{&kTag, {std::move(file)}});
    return sprite;
}

const SpriteSource* SpriteSource::Of(const Sprite& sprite) {
    auto* tagged = static_cast<const TaggedSource*>(sprite.texture.get());
    if (tagged == nullptr || tagged->tag != &kTag)
        return nullptr;
    return &tagged->source;
}

}  // namespace Platform::Sdl
