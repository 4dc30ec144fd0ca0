#pragma once

// The two pictures of a sound toggle. Left empty, the scenes use sprites known only by name
// (the headless programs and the tests draw nothing); the window passes the loaded ones.

#include <memory>
#include <string>

#include "engine/ui/sprite.hpp"

namespace App {

struct SoundPictures {
    Platform::SpriteRef volumeUp;
    Platform::SpriteRef volumeMute;

    Platform::SpriteRef Up() const { return volumeUp ? volumeUp : Named("volume_up"); }
    Platform::SpriteRef Mute() const { return volumeMute ? volumeMute : Named("volume_mute"); }

  private:
    static Platform::SpriteRef Named(const std::string& name) {
        return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
    }
};

}  // namespace App
