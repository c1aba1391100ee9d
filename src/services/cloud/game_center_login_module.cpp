#include "services/cloud/game_center_login_module.h"
