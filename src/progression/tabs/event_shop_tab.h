#pragma once

#include "ui/tabs/under_tab.h"

// The event shop's sliding tab; it opens only once the best weapon ever reached is above
// level 14 (see EventShopTabOpenButton). Its contents are laid out in the scene.
class EventShopTab : public Brannoc::Reflection::UI::UnderTab {};
