/*
 * Runs the onClick listeners when a click arrives, unless the control currently refuses input.
 */
#include "engine/widgets/button.h"

namespace Engine {

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
