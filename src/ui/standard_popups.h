#pragma once

#include <string>
#include <vector>

// The argument of the standard alert and yes/no dialogs: title term key, content term key
// and, optionally, the dialog's width and height as decimal texts ("850", "800"). The size
// is used only when the list has exactly four entries.
using PopupTermList = std::vector<std::string>;

#include "ui/alert_popup.h"
#include "ui/confirm_cancel_popup.h"
#include "ui/confirm_popup.h"
#include "ui/two_way_popup.h"
