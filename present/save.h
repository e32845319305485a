// The save of a model file, with its messages and its pause.
#pragma once

#include <string>

#include "base/file_io.h"

namespace zeb {

class Console;
class Model;

// Writes the whole model under `name` (messages through the console). The
// crash save keeps an existing file (Existing::Keep): the save is refused.
void saveModel(Model& model, const std::string& name, Console& console,
               Existing existing = Existing::Replace);

}  // namespace zeb
