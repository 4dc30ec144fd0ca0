#pragma once

namespace Platform {
class GameObject;
}

namespace Cards {

// Moves an object directly under the root of its user interface, so that it is drawn above
// every pile, keeping where, how turned and how large it is drawn. Its rectangle becomes a fixed
// size around its centre: one that stretched over its old parent would otherwise stretch over
// the whole canvas.
void LiftAboveAll(Platform::GameObject& object);

}  // namespace Cards
