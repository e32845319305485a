// Filling rows of the model tables in the model-core tests.
#pragma once

#include "tests/common/model_rows.h"

namespace zeb::test {

using testkit::putElement;

}  // namespace zeb::test
