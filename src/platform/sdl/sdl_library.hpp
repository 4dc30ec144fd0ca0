#pragma once

namespace Platform::Sdl {

// Keeps SDL's video, the font renderer and the image loader started for its lifetime. Counted:
// several windows (or a window and an asset loader) may each hold one.
class SdlLibrary {
  public:
    // Throws DisplayUnavailable when there is no display or video cannot start.
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // Whether a display server is named in the environment (X11 or Wayland).
    static bool DisplayNamed();
    // Shuts SDL down entirely once no part of it is in use.
    static void QuitWhenUnused();
};

// Starts only the font renderer and the image codecs (no display needed): for the asset loader.
class SdlImaging {
  public:
    SdlImaging();
    ~SdlImaging();
    SdlImaging(const SdlImaging&) = delete;
    SdlImaging& operator=(const SdlImaging&) = delete;
};

}  // namespace Platform::Sdl
