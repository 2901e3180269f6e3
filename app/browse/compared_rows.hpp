// The compared rows: the marked rows of the element list in list order, which the comparison
// table shows and the printing of the comparison reads.
#pragma once

#include <cstdint>

namespace tevor::app {

// Collects the marked rows of the element list `list` into the compared rows (at most 1500,
// ended by a null pointer) and returns their count.
int collectComparedRows(int16_t list);

}  // namespace tevor::app
