/*
 * Turns the UI tree into a flat list of triangle calls and replays that list through SDL. Record
 * walks the tree, and the draw methods append vertices, indices and the current clip to
 * `_recorded`; Submit draws that list and swaps it with `_submitted`. The next Record compares
 * against the swapped list, so a caller can leave out Submit when nothing changed. Local points
 * pass through ToScreen, which needs the output height Record reads first. On a software renderer,
 * Submit tries a plain blit for each call before falling back to triangles.
 */
#include "platform/sdl/ui_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/input/display.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"

namespace Platform::Sdl {

namespace {

// Clamping comes first so that the rounded value fits a Uint8 and cannot wrap: 0.5 gives 127.5 and
// so 128, while 1.2 gives 255.
SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Null stands both for a missing component and for a disabled one, so callers need a single test.
template <class T>
T* Enabled(GameObject& object) {
    T* component = object.GetComponent<T>();
    return component != nullptr && component->IsActiveAndEnabled() ? component : nullptr;
}

// A point on the rectangle's edge in the direction `angle` from its centre, in unit square
// coordinates, so that the diagonals meet the corners (as a square ring texture expects).
Vec2 EdgePoint(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // The larger of the two is at least about 0.707, so this never divides by zero. At 45 degrees
    // the reach is 0.707 and the point is (1, 1); at 0 degrees it is (1, 0.5).
    float reach = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * reach, 0.5f + s * reach};
}

// Angles run counterclockwise from the right, with y upwards, as EdgePoint takes them.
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
    // A value outside the enum counts as Top.
    return kQuarter;
}

}  // namespace

// All calls share one vertex array and one index array, and each call names its own range in them.
// Two of these take turns as the recorded and the submitted frame.
struct UiRenderer::Frame {
    struct Call {
        // Not owned; null means flat colour.
        SDL_Texture* texture;
        int firstVertex, vertexCount, firstIndex, indexCount;
        Clip clip;
        bool sprite = false;  // its texture lives as long as the renderer
    };
    int width = 0, height = 0;
    SDL_Color clear{};
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // relative to each call's first vertex

    // Vectors keep their capacity when cleared, so later frames reuse the memory. The size and
    // clear colour stay as they were until Record sets them.
    void Clear() {
        calls.clear();
        vertices.clear();
        indices.clear();
    }
    void Add(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount, const int* i,
             int indexCount, Clip clip) {
        // The call goes in before the arrays grow, since their present sizes are its starting
        // offsets. After one quad the next call starts at vertex 4 and index 6, yet its own
        // indices still count from 0.
        calls.push_back(Call{texture, static_cast<int>(vertices.size()), vertexCount,
                             static_cast<int>(indices.size()), indexCount, clip});
        vertices.insert(vertices.end(), v, v + vertexCount);
        indices.insert(indices.end(), i, i + indexCount);
    }
};

namespace {

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    // Exact comparison is intended to catch any change: a move of a fraction of a pixel makes the
    // frame a different one.
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           SameColor(a.color, b.color) && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y;
}

}  // namespace

bool UiRenderer::SameClip(const Clip& a, const Clip& b) {
    // Two clips that are off are equal whatever their rectangles hold.
    return a.on == b.on && (!a.on || (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h));
}

// Texture pointers compare safely: sprite textures live as long as the renderer, and a text
// texture drawn in the last submitted frame cannot have been dropped since (the cache keeps
// entries for many frames after their last use), so an equal pointer is the same picture.
bool UiRenderer::SameFrame(const Frame& a, const Frame& b) {
    // Equal sizes are settled here, which lets the loops below index `b` with the counts of `a`.
    if (a.width != b.width || a.height != b.height || !SameColor(a.clear, b.clear) ||
        a.calls.size() != b.calls.size() || a.vertices.size() != b.vertices.size() ||
        a.indices != b.indices)
        return false;
    for (std::size_t k = 0; k < a.calls.size(); ++k) {
        const Frame::Call &x = a.calls[k], &y = b.calls[k];
        if (x.texture != y.texture || x.firstVertex != y.firstVertex ||
            x.vertexCount != y.vertexCount || x.firstIndex != y.firstIndex ||
            x.indexCount != y.indexCount || !SameClip(x.clip, y.clip))
            return false;
    }
    for (std::size_t k = 0; k < a.vertices.size(); ++k) {
        if (!SameVertex(a.vertices[k], b.vertices[k]))
            return false;
    }
    return true;
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, std::filesystem::path regularFont,
                       std::filesystem::path boldFont)
    : _renderer(renderer),
      _fonts(std::move(regularFont), std::move(boldFont)),
      _textures(renderer, _fonts),
      _texts(renderer, _fonts),
      _recorded(std::make_unique<Frame>()),
      _submitted(std::make_unique<Frame>()),
      _scaled(renderer) {
    // If the query fails, blitting stays off and everything is drawn as triangles.
    SDL_RendererInfo info{};
    _blitRectangles =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Defined here because destroying the unique_ptr members needs the full Frame type, which the
// header only declares.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Record() {
    Frame& frame = *_recorded;
    frame.Clear();
    SDL_GetRendererOutputSize(_renderer, &frame.width, &frame.height);
    // Must be set before the walk, as ToScreen flips y with it.
    _screenHeight = static_cast<float>(frame.height);
    frame.clear = ToSdl(_clear);
    _clip = Clip{};
    // Each Record drops the previous report, so TakeReport has to come before the next one.
    _report.clear();
    for (Canvas* canvas : Canvas::RootCanvases())
        DrawObject(canvas->Owner(), Clip{});
    // Comes after the walk, when all texts of this frame have been fetched from the cache.
    _texts.EndFrame();
    // A request for a report covers one Record only.
    _reporting = false;
    // Until the first Submit, `_submitted` is just an empty frame, so the flag decides instead of
    // a comparison.
    return !_anySubmitted || !SameFrame(frame, *_submitted);
}

void UiRenderer::Submit() {
    const Frame& frame = *_recorded;
    // Brings SDL in line with `current` below, which starts as off; from there the clip is set
    // only where it changes.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
    SDL_RenderClear(_renderer);
    Clip current;
    for (std::size_t k = 0; k < frame.calls.size(); ++k) {
        const Frame::Call& call = frame.calls[k];
        if (!SameClip(call.clip, current)) {
            current = call.clip;
            if (current.on) {
                SDL_Rect rect{current.x, current.y, current.w, current.h};
                SDL_RenderSetClipRect(_renderer, &rect);
            } else {
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
        }
        // False also covers a blit that SDL refused, so the call still gets drawn as triangles.
        if (_blitRectangles && BlitRectangle(frame, k))
            continue;
        SDL_RenderGeometry(_renderer, call.texture, frame.vertices.data() + call.firstVertex,
                           call.vertexCount, frame.indices.data() + call.firstIndex,
                           call.indexCount);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    _scaled.EndFrame();
    // `_recorded` now holds the older frame, so each Submit needs a Record before it; a second
    // Submit in a row would draw the older list.
    std::swap(_recorded, _submitted);
    _anySubmitted = true;
}

// True means the call is finished with, even if it covers no pixel; false hands it back to Submit
// for SDL_RenderGeometry. The tests compare exactly, so anything turned, mirrored, sliced or
// radial falls through.
bool UiRenderer::BlitRectangle(const Frame& frame, std::size_t index) {
    const Frame::Call& call = frame.calls[index];
    // The quads DrawQuad makes: corners clockwise from the top left, the whole texture.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    static constexpr SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (call.vertexCount != 4 || call.indexCount != 6 ||
        !std::equal(kQuad, kQuad + 6, frame.indices.begin() + call.firstIndex))
        return false;
    const SDL_Vertex* v = frame.vertices.data() + call.firstVertex;
    // A radial fan with three rim points has the same counts and indices as a quad. Its first
    // vertex is the centre with uv (0.5, 0.5), so it is turned down here.
    for (int k = 0; k < 4; ++k)
        if (!SameColor(v[k].color, v[0].color) || v[k].tex_coord.x != kUv[k].x ||
            v[k].tex_coord.y != kUv[k].y)
            return false;
    // Level top and bottom, upright sides, and a positive width and height.
    if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
        v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x ||
        v[1].position.x <= v[0].position.x || v[3].position.y <= v[0].position.y)
        return false;
    const SDL_FRect box{v[0].position.x, v[0].position.y, v[1].position.x - v[0].position.x,
                        v[3].position.y - v[0].position.y};
    const SDL_Color c = v[0].color;
    if (call.texture == nullptr) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        return SDL_RenderFillRectF(_renderer, &box) == 0;
    }
    SDL_Texture* texture = call.texture;
    SDL_FRect at = box;
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    if (call.sprite) {
        // Drawn pixel for pixel from a copy scaled once, where it is drawn scaled.
        const int left = static_cast<int>(std::lround(box.x));
        const int top = static_cast<int>(std::lround(box.y));
        // Both edges are rounded and then subtracted, so neighbours sharing an edge still meet: x
        // = 10.4 with width 20.3 ends at 30.7, giving left 10 and width 21.
        const int w = static_cast<int>(std::lround(box.x + box.w)) - left;
        const int h = static_cast<int>(std::lround(box.y + box.h)) - top;
        if (w <= 0 || h <= 0)
            return true;
        // When no scaled copy is to be had, the original is stretched by the copy below.
        if (w != width || h != height)
            if (SDL_Texture* scaled = _scaled.Get(texture, w, h))
                texture = scaled;
        at = SDL_FRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(w),
                       static_cast<float>(h)};
    }
    // The mods stay with the texture after drawing, and other objects may show it in another
    // colour, so they are set every time.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    return SDL_RenderCopyF(_renderer, texture, nullptr, &at) == 0;
}

// Draws the object's image, then its text over it, then the children; an inactive object hides its
// whole subtree. On return `_clip` is again the `clip` passed in, which the siblings that follow
// rely on.
void UiRenderer::DrawObject(GameObject& object, Clip clip) {
    if (!object.ActiveSelf())
        return;
    Mask* mask = Enabled<Mask>(object);
    // A mask with a hidden graphic draws neither image nor text but still clips its children. A
    // shown graphic is drawn under the outer clip, not its own.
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
            // Nested masks intersect: an outer span of 0 to 100 and bounds of 80 to 150 leave 80
            // with width 20. Spans that do not meet would give a negative width, which becomes 0.
            int left = std::max(clip.x, bounds.x), top = std::max(clip.y, bounds.y);
            int right = std::min(clip.x + clip.w, bounds.x + bounds.w);
            int bottom = std::min(clip.y + clip.h, bounds.y + bounds.h);
            bounds = {true, left, top, std::max(0, right - left), std::max(0, bottom - top)};
        }
        inner = bounds;
        // Leaves before ApplyClip, so there is nothing to restore.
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
    bool placeholder = false;
    if (const SpriteRef& sprite = image.GetSprite()) {
        TextureCache::Entry entry = _textures.Get(*sprite);
        texture = entry.texture;
        placeholder = entry.placeholder;
        // Shrinks the rectangle around its centre to the picture's shape. A square picture in a
        // 100 x 50 rectangle gets width 50 and moves 25 to the right. The size tests keep the
        // divisions from hitting zero.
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
    // DrawRadial records nothing for an empty fill. Without this count, the last call, marked and
    // noted below, could belong to another object.
    std::size_t calls = _recorded->calls.size();
    // A sliced image with no texture, or with only a placeholder, is drawn as a plain quad.
    if (image.GetType() == Image::Type::Filled)
        DrawRadial(object, texture, rect, image, color);
    else if (image.GetType() == Image::Type::Sliced && texture != nullptr && !placeholder)
        DrawSliced(object, texture, rect, image, color);
    else
        DrawQuad(object, texture, rect, color);
    // Lets BlitRectangle use a scaled copy kept for the texture; text calls stay unmarked.
    if (_recorded->calls.size() > calls)
        _recorded->calls.back().sprite = texture != nullptr;
    if (_reporting && _recorded->calls.size() > calls)
        Note(object, false, color, image.GetSprite() ? image.GetSprite()->name : std::string(),
             placeholder, {});
}

// Text is rasterized at its size on screen and its quad is divided back into local units, so the
// transform returns it to its pixel size. Font size 32 at scale 1.5 is made at 48 pixels, and a
// 300 pixel wide texture covers 200 units.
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
    // Rounded down so that lines do not exceed the box; the cache is asked for at least 1.
    int wrap =
        static_cast<int>(std::floor(rect.width * std::abs(object.Transform().LossyScale().x)));
    TextCache::Entry entry =
        _texts.Get(text.GetText(), pixelSize, text.Bold(), std::max(wrap, 1), text.GetAlignment());
    if (entry.texture == nullptr)
        return;
    float w = static_cast<float>(entry.width) / scale;
    float h = static_cast<float>(entry.height) / scale;
    Vec2 f = AlignmentFractions(text.GetAlignment());
    // Fraction 0 puts the text at the left or top edge, 1 at the right or bottom. With height 120,
    // text height 40 and f.y = 0.5, it starts 40 above the rectangle's bottom.
    RectTransform::Rect box{rect.x + f.x * (rect.width - w),
                            rect.y + rect.height - h - f.y * (rect.height - h), w, h};
    DrawQuad(object, entry.texture, box, color);
    if (_reporting)
        Note(object, true, color, {}, false, text.GetText());
}

void UiRenderer::Note(const GameObject& object, bool text, Color color, const std::string& sprite,
                      bool placeholder, const std::string& shown) {
    // The caller must have just recorded the object's call, because the last one in the list is
    // described.
    const Frame::Call& call = _recorded->calls.back();
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (int k = 0; k < call.vertexCount; ++k) {
        const SDL_FPoint& p =
            _recorded->vertices[static_cast<std::size_t>(call.firstVertex + k)].position;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    DrawnItem item;
    // Climbs to the root and puts each name in front, giving a path such as Canvas/Ring.
    for (const GameObject* at = &object; at != nullptr; at = at->Parent())
        item.object = at->Name() + (item.object.empty() ? "" : "/" + item.object);
    item.text = text;
    int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
    // These bounds are not cut by the clip, which is reported separately.
    item.bounds = {x, y, static_cast<int>(std::lround(right)) - x,
                   static_cast<int>(std::lround(bottom)) - y};
    if (call.clip.on)
        item.clip = DrawnItem::Box{call.clip.x, call.clip.y, call.clip.w, call.clip.h};
    SDL_Color c = ToSdl(color);
    item.color[0] = c.r;
    item.color[1] = c.g;
    item.color[2] = c.b;
    item.color[3] = c.a;
    item.sprite = sprite;
    item.placeholder = placeholder;
    item.shown = shown;
    _report.push_back(std::move(item));
}

std::vector<DrawnItem> UiRenderer::TakeReport() {
    // Leaves an empty list behind, so a second call returns nothing until a report is made again.
    return std::exchange(_report, {});
}

Vec2 UiRenderer::ToScreen(GameObject& object, Vec2 local) const {
    Vec3 world = object.Transform().LocalToWorld({local.x, local.y, 0});
    // World y grows upwards and SDL's downwards: with a height of 720, world y 700 lands at 20.
    return {world.x, _screenHeight - world.y};
}

void UiRenderer::DrawQuad(GameObject& object, SDL_Texture* texture, RectTransform::Rect r,
                          Color color) {
    SDL_Color c = ToSdl(color);
    // Clockwise from the top left, the top being the larger local y, which pairs with v = 0.
    // BlitRectangle recognises exactly this order, these uvs and these indices, so they must
    // change together.
    const Vec2 corners[4] = {
        {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = ToScreen(object, corners[i]);
        vertices[i] = SDL_Vertex{{p.x, p.y}, c, uv[i]};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    _recorded->Add(texture, vertices, 4, kIndices, 6, _clip);
}

void UiRenderer::DrawSliced(GameObject& object, SDL_Texture* texture, RectTransform::Rect r,
                            const Image& image, Color color) {
    // One call of a 4 x 4 grid: the corners keep their size, the edges stretch one way.
    const float border = std::clamp(image.SliceBorder(), 0.0f, std::min(r.width, r.height) / 2);
    // The border above is held to half the shorter side and the uv to 0.5, so opposite corners
    // never overlap: a border of 20 in a 100 x 30 rectangle becomes 15.
    const float uv = std::clamp(image.SliceUv(), 0.0f, 0.5f);
    const float xs[4] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
    // Listed from top to bottom, so that a row's index also picks its v from `us`.
    const float ys[4] = {r.y + r.height, r.y + r.height - border, r.y + border, r.y};
    const float us[4] = {0, uv, 1 - uv, 1};
    SDL_Color c = ToSdl(color);
    SDL_Vertex vertices[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            Vec2 p = ToScreen(object, {xs[column], ys[row]});
            vertices[row * 4 + column] = SDL_Vertex{{p.x, p.y}, c, {us[column], us[row]}};
        }
    }
    // Nine cells of two triangles, three indices each.
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The cell's top left vertex; the one below it is k + 4. Row 1, column 2 gives k = 6
            // and the triangles 6, 7, 11 and 6, 11, 10.
            const int k = row * 4 + column;
            for (int i : {k, k + 1, k + 5, k, k + 5, k + 4})
                indices[n++] = i;
        }
    }
    _recorded->Add(texture, vertices, 16, indices, n, _clip);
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
        // How far the sweep travels before it meets this corner. The added turns keep the value
        // positive, since fmod keeps the sign of its input. Clockwise from Top, the corner at 45
        // degrees is 45 away and the one at 135 is 315 away.
        float offset = std::fmod(direction * (cornerOffset - start) + 4 * kTurn, kTurn);
        // Strict on both sides, as the start and the end are in the list anyway. A quarter fill
        // from Top has rim offsets of 0, 45 and 90 degrees.
        if (offset > 0 && offset < sweep)
            angles.push_back(offset);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());

    SDL_Color c = ToSdl(color);
    auto vertex = [&](Vec2 unit) {
        Vec2 p = ToScreen(object, {r.x + unit.x * r.width, r.y + unit.y * r.height});
        // Unit y grows upwards but texture v downwards.
        return SDL_Vertex{{p.x, p.y}, c, {unit.x, 1 - unit.y}};
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.push_back(vertex({0.5f, 0.5f}));
    for (float offset : angles)
        vertices.push_back(vertex(EdgePoint(start + direction * offset)));
    // Every triangle shares the centre, vertex 0, so three rim points make two triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    _recorded->Add(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                   static_cast<int>(indices.size()), _clip);
}

// The upright box around the four transformed corners, so a rotated mask clips to its enclosing
// rectangle and not to its own outline.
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
    // Nothing reaches SDL here: Add copies the clip into each call, and Submit sets it when
    // drawing.
    _clip = clip;
}

}  // namespace Platform::Sdl
