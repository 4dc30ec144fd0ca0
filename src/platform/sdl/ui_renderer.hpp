#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "platform/sdl/draw_report.hpp"
#include "platform/sdl/font_set.hpp"
#include "platform/sdl/scaled_textures.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/texture_cache.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace Platform {
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Platform::Sdl {

// Draws the current engine's UI tree: root canvases by sorting order, each tree parent first and
// children in sibling order, so whatever is re-parented to a canvas root while dragged lands on
// top. Images are textured quads (flat colour with no sprite) at their world corners, so
// rotation and scale come with the transform; filled images sweep a fan from their centre.
// Masks clip their subtree to their rectangle's screen bounds.
class UiRenderer {
  public:
    explicit UiRenderer(SDL_Renderer* renderer,
                        std::filesystem::path regularFont = FontSet::DefaultRegular(),
                        std::filesystem::path boldFont = FontSet::DefaultBold());
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void SetClearColor(Color color) { _clear = color; }
    TextureCache& Textures() { return _textures; }
    TextCache& Texts() { return _texts; }

    // Clears and draws one frame (without presenting). Needs the engine to be current.
    void Draw() {
        Record();
        Submit();
    }
    // Walks the UI tree into a list of draw calls, without touching the screen; true when the
    // list differs from the one last submitted (or nothing was submitted yet). Needs the engine
    // to be current.
    bool Record();
    // Clears and draws the recorded list (without presenting).
    void Submit();

    // The next Record() also notes what each of its draw calls shows; TakeReport() hands it over.
    void ReportNextRecord() { _reporting = true; }
    std::vector<DrawnItem> TakeReport();

  private:
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    };

    void DrawObject(GameObject& object, Clip clip);
    void DrawImage(Image& image);
    void DrawText(Text& text);
    // A quad over `local` (the object's local units) showing the texture's `uv` part.
    void DrawQuad(GameObject& object, SDL_Texture* texture, RectTransform::Rect local, Color color);
    void DrawRadial(GameObject& object, SDL_Texture* texture, RectTransform::Rect local,
                    const Image& image, Color color);
    void DrawSliced(GameObject& object, SDL_Texture* texture, RectTransform::Rect local,
                    const Image& image, Color color);
    Vec2 ToScreen(GameObject& object, Vec2 local) const;
    // Notes the call just recorded, when a report is being made.
    void Note(const GameObject& object, bool text, Color color, const std::string& sprite,
              bool placeholder, const std::string& shown);
    Clip ScreenBounds(GameObject& object) const;
    // Sets the clip of the calls recorded from here on.
    void ApplyClip(const Clip& clip);

    struct Frame;  // one frame's draw calls, vertices and indices
    static bool SameClip(const Clip& a, const Clip& b);
    static bool SameFrame(const Frame& a, const Frame& b);
    // Draws an upright rectangle of one colour with the renderer's blitter; false if the call is
    // not one.
    bool BlitRectangle(const Frame& frame, std::size_t call);

    SDL_Renderer* _renderer;
    FontSet _fonts;
    TextureCache _textures;
    TextCache _texts;
    Color _clear{0, 0, 0, 1};
    float _screenHeight = 0;
    std::unique_ptr<Frame> _recorded;
    std::unique_ptr<Frame> _submitted;
    bool _anySubmitted = false;
    // SDL's software renderer fills triangles pixel by pixel, its blitter copies whole rows.
    bool _blitRectangles = false;
    ScaledTextures _scaled;
    Clip _clip;  // the clip of the calls being recorded
    bool _reporting = false;
    std::vector<DrawnItem> _report;
};

}  // namespace Platform::Sdl
