#pragma once

#include "ui/tree/tree_line_line.h"

// One line of a constellation chart, from a star to the star before it; lit while the
// star before it is bought.
class ConstellationTabLine : public TreeLineLine {};
