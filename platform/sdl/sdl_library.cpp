/*
 * Opens the SDL2 shared library on first use and fills a table of function pointers by name. Any
 * failure becomes the same exception as a window that cannot open.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <string>

#include "base/error.h"
#include "platform/locations.h"

namespace zeb {

namespace {

constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

[[noreturn]] void cannotLoad(const std::string& why) {
    throw ZebError(err::DeviceFault, loc::OpenWindow, "cannot open a window: " + why);
}

SdlLibrary load() {
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a run.
    void* handle = ::dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        cannotLoad(std::string(kSdlLibraryName) + " is not there (" + (why ? why : "") + ")");
    }
    SdlLibrary library;
#define ZEB_SDL_RESOLVE(name)                                                                   \
    library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, "SDL_" #name));    \
    if (!library.name) cannotLoad(std::string(kSdlLibraryName) + " has no SDL_" #name);
    ZEB_SDL_FUNCTIONS(ZEB_SDL_RESOLVE)
#undef ZEB_SDL_RESOLVE
    return library;  // the handle stays open for the rest of the run
}

}  // namespace

const SdlLibrary& sdl() {
    // Initialised once, even with several threads; if load throws, the next call tries again.
    static const SdlLibrary library = load();
    return library;
}

}  // namespace zeb
