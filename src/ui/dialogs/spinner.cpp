#include "ui/dialogs/spinner.hpp"

#include "engine/game_object.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"

namespace UI {
inline namespace Dialogs {

void Spinner::OnCreate() {
    _spinner = Owner().GetComponent<Platform::Image>();
}

void Spinner::OnFirstFrame() {
    if (Platform::Image* image = _spinner.Get())
        image->SetFillAmount(0);
}

void Spinner::OnFrame() {
    Platform::Image* image = _spinner.Get();
    if (image == nullptr || Time <= 0)
        return;
    // The fill is clamped, so a full turn lands on 1 exactly.
    image->SetFillAmount(image->FillAmount() + Platform::Time::DeltaTime() / Time);
    if (image->FillAmount() == 1.0f)
        image->SetFillAmount(0);
}

}  // namespace Dialogs
}  // namespace UI
