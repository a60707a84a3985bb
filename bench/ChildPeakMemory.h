#pragma once

// Peak memory of a piece of work, measured apart from whatever the benchmark holds already.

#include <functional>

namespace qorvel::bench {

// The peak resident memory that the work adds, in megabytes, measured in a child process whose
// peak is reset first (writing 5 to clear_refs); -1 when the child reports nothing.
double childPeakMegabytes(const std::function<void()>& work);

} // namespace qorvel::bench
