#include "core/error.h"
#include "platform/locations.h"
#include "platform/platform.h"

namespace zeb {

// The window back end is being written; until then no window can be opened.
std::unique_ptr<Backend> makeSdlBackend(const std::string& /*title*/) {
    throw ZebError(err::DeviceFault, loc::OpenWindow, "no window back end in this build");
}

}  // namespace zeb
