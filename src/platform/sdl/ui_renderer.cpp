#include "platform/sdl/ui_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/input/display.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"

namespace Platform::Sdl {

namespace {

SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

template <class T>
T* Enabled(GameObject& object) {
    T* component = object.GetComponent<T>();
    return component != nullptr && component->IsActiveAndEnabled() ? component : nullptr;
}

// A point on the rectangle's edge in the direction `angle` from its centre, in unit square
// coordinates, so that the diagonals meet the corners (as a square ring texture expects).
Vec2 EdgePoint(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float reach = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * reach, 0.5f + s * reach};
}

float OriginAngle(Image::FillOrigin origin) {
    constexpr float kQuarter = static_cast<float>(M_PI) / 2;
    switch (origin) {
        case Image::FillOrigin::Right:
            return 0;
        case Image::FillOrigin::Top:
            return kQuarter;
        case Image::FillOrigin::Left:
            return 2 * kQuarter;
        case Image::FillOrigin::Bottom:
            return 3 * kQuarter;
    }
    return kQuarter;
}

}  // namespace

struct UiRenderer::Geometry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

UiRenderer::UiRenderer(SDL_Renderer* renderer, std::filesystem::path regularFont,
                       std::filesystem::path boldFont)
    : _renderer(renderer),
      _fonts(std::move(regularFont), std::move(boldFont)),
      _textures(renderer, _fonts),
      _texts(renderer, _fonts),
      _geometry(std::make_unique<Geometry>()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _screenHeight = static_cast<float>(h);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_Color clear = ToSdl(_clear);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    for (Canvas* canvas : Canvas::RootCanvases())
        DrawObject(canvas->Owner(), Clip{});
    SDL_RenderSetClipRect(_renderer, nullptr);
    _texts.EndFrame();
}

void UiRenderer::DrawObject(GameObject& object, Clip clip) {
    if (!object.ActiveSelf())
        return;
    Mask* mask = Enabled<Mask>(object);
    if (mask == nullptr || mask->ShowMaskGraphic()) {
        if (Image* image = Enabled<Image>(object))
            DrawImage(*image);
        if (Text* text = Enabled<Text>(object))
            DrawText(*text);
    }
    Clip inner = clip;
    if (mask != nullptr) {
        Clip bounds = ScreenBounds(object);
        if (clip.on) {
            int left = std::max(clip.x, bounds.x), top = std::max(clip.y, bounds.y);
            int right = std::min(clip.x + clip.w, bounds.x + bounds.w);
            int bottom = std::min(clip.y + clip.h, bounds.y + bounds.h);
            bounds = {true, left, top, std::max(0, right - left), std::max(0, bottom - top)};
        }
        inner = bounds;
        if (inner.w == 0 || inner.h == 0)
            return;  // everything below is clipped away
        ApplyClip(inner);
    }
    for (GameObject* child : object.Children())
        DrawObject(*child, inner);
    if (mask != nullptr)
        ApplyClip(clip);
}

void UiRenderer::DrawImage(Image& image) {
    Color color = image.EffectiveColor();
    if (color.a <= 0)
        return;
    GameObject& object = image.Owner();
    RectTransform::Rect rect = object.Transform().LocalRect();
    SDL_Texture* texture = nullptr;
    if (const SpriteRef& sprite = image.GetSprite()) {
        TextureCache::Entry entry = _textures.Get(*sprite);
        texture = entry.texture;
        if (image.PreserveAspect() && entry.width > 0 && entry.height > 0 && rect.height > 0 &&
            rect.width > 0) {
            float aspect = static_cast<float>(entry.width) / static_cast<float>(entry.height);
            if (rect.width / rect.height > aspect) {
                float w = rect.height * aspect;
                rect.x += (rect.width - w) / 2;
                rect.width = w;
            } else {
                float h = rect.width / aspect;
                rect.y += (rect.height - h) / 2;
                rect.height = h;
            }
        }
    }
    if (image.GetType() == Image::Type::Filled)
        DrawRadial(object, texture, rect, image, color);
    else
        DrawQuad(object, texture, rect, color);
}

void UiRenderer::DrawText(Text& text) {
    Color color = text.EffectiveColor();
    if (color.a <= 0 || text.GetText().empty())
        return;
    GameObject& object = text.Owner();
    float scale = std::abs(object.Transform().LossyScale().y);
    if (scale <= 0)
        return;
    RectTransform::Rect rect = object.Transform().LocalRect();
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale));
    int wrap =
        static_cast<int>(std::floor(rect.width * std::abs(object.Transform().LossyScale().x)));
    TextCache::Entry entry =
        _texts.Get(text.GetText(), pixelSize, text.Bold(), std::max(wrap, 1), text.GetAlignment());
    if (entry.texture == nullptr)
        return;
    float w = static_cast<float>(entry.width) / scale;
    float h = static_cast<float>(entry.height) / scale;
    Vec2 f = AlignmentFractions(text.GetAlignment());
    RectTransform::Rect box{rect.x + f.x * (rect.width - w),
                            rect.y + rect.height - h - f.y * (rect.height - h), w, h};
    DrawQuad(object, entry.texture, box, color);
}

Vec2 UiRenderer::ToScreen(GameObject& object, Vec2 local) const {
    Vec3 world = object.Transform().LocalToWorld({local.x, local.y, 0});
    return {world.x, _screenHeight - world.y};
}

void UiRenderer::DrawQuad(GameObject& object, SDL_Texture* texture, RectTransform::Rect r,
                          Color color) {
    SDL_Color c = ToSdl(color);
    const Vec2 corners[4] = {
        {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    _geometry->vertices.clear();
    for (int i = 0; i < 4; ++i) {
        Vec2 p = ToScreen(object, corners[i]);
        _geometry->vertices.push_back(SDL_Vertex{{p.x, p.y}, c, uv[i]});
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, _geometry->vertices.data(), 4, kIndices, 6);
}

void UiRenderer::DrawRadial(GameObject& object, SDL_Texture* texture, RectTransform::Rect r,
                            const Image& image, Color color) {
    float amount = image.FillAmount();
    if (amount <= 0)
        return;
    constexpr float kTurn = 2 * static_cast<float>(M_PI);
    float start = OriginAngle(image.GetFillOrigin());
    float direction = image.FillClockwise() ? -1.0f : 1.0f;
    float sweep = amount * kTurn;

    // The fan's rim: the start, every corner inside the sweep, the end. Between them the rim runs
    // along one edge, so these points trace it exactly.
    std::vector<float> angles{0};
    for (int k = 0; k < 8; ++k) {
        float cornerOffset = static_cast<float>(M_PI) / 4 + static_cast<float>(k) * kTurn / 4;
        float offset = std::fmod(direction * (cornerOffset - start) + 4 * kTurn, kTurn);
        if (offset > 0 && offset < sweep)
            angles.push_back(offset);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());

    SDL_Color c = ToSdl(color);
    auto vertex = [&](Vec2 unit) {
        Vec2 p = ToScreen(object, {r.x + unit.x * r.width, r.y + unit.y * r.height});
        return SDL_Vertex{{p.x, p.y}, c, {unit.x, 1 - unit.y}};
    };
    _geometry->vertices.clear();
    _geometry->indices.clear();
    _geometry->vertices.push_back(vertex({0.5f, 0.5f}));
    for (float offset : angles)
        _geometry->vertices.push_back(vertex(EdgePoint(start + direction * offset)));
    for (int i = 1; i + 1 < static_cast<int>(_geometry->vertices.size()); ++i) {
        _geometry->indices.push_back(0);
        _geometry->indices.push_back(i);
        _geometry->indices.push_back(i + 1);
    }
    SDL_RenderGeometry(_renderer, texture, _geometry->vertices.data(),
                       static_cast<int>(_geometry->vertices.size()), _geometry->indices.data(),
                       static_cast<int>(_geometry->indices.size()));
}

UiRenderer::Clip UiRenderer::ScreenBounds(GameObject& object) const {
    RectTransform::Rect r = object.Transform().LocalRect();
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (Vec2 corner : corners) {
        Vec2 p = ToScreen(object, corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
    return {true, x, y, std::max(0, static_cast<int>(std::lround(right)) - x),
            std::max(0, static_cast<int>(std::lround(bottom)) - y)};
}

void UiRenderer::ApplyClip(const Clip& clip) {
    if (!clip.on) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

}  // namespace Platform::Sdl
