#pragma once

// The system's bytes in a one-line edit: shown decoded, and given back unchanged while the user
// has not edited the text, so that a path the code page cannot decode still names its file.

#include <string>

namespace qorvel {

class LabeledEdit;

void showBytes(LabeledEdit& edit, const std::string& bytes);
std::string bytesOf(const LabeledEdit& edit);

} // namespace qorvel
