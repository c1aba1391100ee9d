#include "progression/constellation/constellation_tab_line.h"

// The chart's lines behave as the tree's; the class names them in the scene.
