// SDL2, loaded when the first window opens rather than when a program starts.
//
// SDL2 brings some fifty shared libraries (X11, Wayland, audio, codecs), and
// loading them took longer than a converter needs to turn a model of a few
// thousand elements into a figure; the converters open a window only for a
// user at a terminal, and the editor only when a display is there. So the
// window back end calls SDL through this table, filled from the library the
// first time it is asked for.
#pragma once

#include <SDL.h>

namespace zeb {

#define ZEB_SDL_FUNCTIONS(X)                                                                     \
    X(CloseAudioDevice) X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(DestroyRenderer)    \
    X(DestroyTexture) X(DestroyWindow) X(GetDesktopDisplayMode) X(GetError)                      \
    X(GetModState) X(GetPerformanceCounter) X(GetPerformanceFrequency) X(GetRendererOutputSize)   \
    X(InitSubSystem) X(LockTexture) X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent)          \
    X(QueueAudio) X(QuitSubSystem) X(RenderClear) X(RenderCopy) X(RenderPresent)                 \
    X(RenderReadPixels) X(SetHint) X(SetRenderDrawColor) X(SetWindowTitle) X(ShowCursor)         \
    X(StartTextInput) X(UnlockTexture) X(WaitEventTimeout) X(GetWindowSize) X(WarpMouseInWindow)

struct SdlLibrary {
#define ZEB_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    ZEB_SDL_FUNCTIONS(ZEB_SDL_POINTER)
#undef ZEB_SDL_POINTER
};

// The loaded library; throws ZebError (device fault, as a window that cannot
// open) when SDL2 is not installed or lacks a function.
const SdlLibrary& sdl();

}  // namespace zeb
