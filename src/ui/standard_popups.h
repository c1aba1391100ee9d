#pragma once

#include <string>
#include <vector>

#include "base/math.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class LocalizedText;
}

// The argument of the standard alert and yes/no dialogs: title term key, content term key
// and, optionally, the dialog's width and height as decimal texts ("850", "800"). The size
// is used only when the list has exactly four entries.
using PopupTermList = std::vector<std::string>;

// Size of a standard dialog whose term list gives none, in canvas units.
inline constexpr Engine::Vector2 kStandardPopupSize{850.0f, 600.0f};

// Fills a standard dialog from the term list in its myArgs: the title and content keys,
// and the size of the dialog's own rectangle.
void FillFromTermList(PopupObjectParent& dialog, Engine::LocalizedText* titleText, Engine::LocalizedText* contentText);

#include "ui/alert_popup.h"
#include "ui/confirm_cancel_popup.h"
#include "ui/confirm_popup.h"
#include "ui/two_way_popup.h"
