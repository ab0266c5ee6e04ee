/*
 * Opens an SDL window with an OpenGL 3.3 core context and translates input between SDL's events
 * and InputEvent. PollEvents empties SDL's queue and hands each translated event to the sink,
 * while Post goes the other way: it builds an SDL event and pushes it on that same queue, so
 * injected input comes back through PollEvents like real input. Both directions convert between
 * SDL's units and drawable pixels. Clear, ReadPixels and Present work on the window's own
 * framebuffer and need its context to be current, which the constructor sees to and MakeCurrent
 * restores.
 */
#include "engine/app/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/app/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {
// Started once and kept for the life of the process: stopping video unloads the GL driver, which
// strands the driver's own allocations and makes the next window load it all again.
void StartVideo() {
    static bool started = false;
    if (started) return;
    // Each physical pointer is reported once: touches are not echoed as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // Set only after success, so a start that threw is tried again by the next window.
    started = true;
}

// SDL's landscape is the device turned left from upright, which is landscape-left.
std::optional<ScreenOrientation> DeviceOrientation(int sdlOrientation) {
    switch (sdlOrientation) {
        case SDL_ORIENTATION_LANDSCAPE:
            return ScreenOrientation::LandscapeLeft;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            return ScreenOrientation::LandscapeRight;
        case SDL_ORIENTATION_PORTRAIT:
            return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return ScreenOrientation::PortraitUpsideDown;
        // An orientation SDL does not know becomes null, and Screen then judges by the forced
        // orientation or the size.
        default:
            return std::nullopt;
    }
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads;

    // The context goes before the window it was made for. The null checks matter when the Window
    // constructor throws halfway: impl_ is already built by then, so this destructor still runs
    // and frees what was created.
    ~Impl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    // Mouse positions come in window units; the engine works in drawable pixels.
    void Scale(float& x, float& y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // With a window of 800 units and 1600 drawable pixels, x = 100 becomes 200. The conversion
        // is a plain ratio with no origin shift, so it serves for motion deltas as well as
        // positions. The max keeps a zero-sized window from dividing by zero.
        x *= static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
        y *= static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    }
    // Drawable pixels back to whole window units.
    void Unscale(float x, float y, Sint32& wx, Sint32& wy) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // Rounded to the nearest unit, so a trip through Unscale and Scale can move a point
        // slightly: at 1600 pixels for 800 units, 201 gives 100.5, is rounded to 101 and comes
        // back as 202.
        wx = static_cast<Sint32>(
            std::lround(x * static_cast<float>(ww) / static_cast<float>(std::max(dw, 1))));
        wy = static_cast<Sint32>(
            std::lround(y * static_cast<float>(wh) / static_cast<float>(std::max(dh, 1))));
    }
};

// Looks only at the environment and connects to nothing, so a true result does not promise that a
// window will open. A variable that is set but empty counts as unset.
bool Window::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    StartVideo();

    // These must be set before SDL_CreateWindow, because SDL may choose the window's pixel format
    // from them at creation; later changes would not reach this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The desktop kind of full screen keeps the display's current mode and stretches the window
    // over it, so the width and height in the options do not decide the full-screen size.
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!impl_->window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context)
        throw std::runtime_error(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // epoxy reads the version from the current context, so this has to follow SDL_GL_MakeCurrent.
    // It packs the version as major * 10 + minor: 3.3 gives 33 and 4.6 gives 46.
    if (epoxy_gl_version() < 33)
        throw std::runtime_error("OpenGL 3.3 is needed; the driver offers " + glVersion());
    // Orientation events report only changes, so the starting orientation is asked for here. A
    // negative index means that SDL could not tell the display.
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    Screen::SetDeviceOrientation(display >= 0 ? DeviceOrientation(SDL_GetDisplayOrientation(display))
                                              : std::nullopt);
}

// Defaulted here, where Impl is a complete type, so that its destructor can be run.
Window::~Window() = default;

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Returns the display's diagonal density, or 0 when it is unknown; Screen::SetDpi replaces a value
// that is not positive with its default.
float Window::dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 0;
    return ddpi;
}

bool Window::fullScreen() const {
    // SDL's desktop full-screen flag contains this bit too, so the test covers both kinds of full
    // screen.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::string Window::glVersion() const {
    const GLubyte* v = glGetString(GL_VERSION);
    // glGetString gives null when it fails, for example without a current context, and a
    // std::string must not be built from null.
    return v ? reinterpret_cast<const char*>(v) : "unknown";
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

// 0 swaps at once, 1 waits for the vertical retrace and -1 asks for adaptive vsync. A refused 0 or
// 1 is left as it is, without an error.
void Window::SetSwapInterval(int interval) {
    // Adaptive vsync is not everywhere; plain vsync is the fallback.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0) SDL_GL_SetSwapInterval(1);
}

// The size is in window units, which on a high-density display differ from the drawable pixels
// that Screen and InputEvent use.
void Window::Resize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
}

// False means that SDL refused. PointerCaptureSync marks the pointer as captured only on true, so
// a refused request is made again at its next update.
bool Window::SetRelativeMouseMode(bool on) {
    return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

void Window::SetFullScreen(bool on) {
    // SDL's result is not passed on; a caller learns what really happened by asking fullScreen()
    // afterwards.
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Clear(const Color& color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth(), drawableHeight());
    // glClear obeys the scissor box and the write masks, so whatever earlier drawing left behind
    // would limit the clear to part of the window or skip a channel. These settings are not
    // restored afterwards.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Reads the back buffer, so it belongs after drawing and before Present: once the buffers are
// swapped, the back buffer's contents are undefined.
PixelImage Window::ReadPixels() const {
    int w = drawableWidth();
    int h = drawableHeight();
    PixelImage img(w, h, 3);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding to match PixelImage. With GL's default alignment of 4, a row
    // 5 pixels wide would take 16 bytes instead of 15 and the write would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, img.pixels().data());
    // Only the read framebuffer binding is put back; the pack alignment stays at 1.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    img.FlipVertically();
    return img;
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

// In the switch, `break` leads on to the sink and `continue` drops the event. The sink runs inside
// the loop, so an event it posts is picked up before this call returns.
void Window::PollEvents(const std::function<void(const InputEvent&)>& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        ev.timeMs = e.common.timestamp;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                ev.type = InputEvent::Type::Quit;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                ev.type = InputEvent::Type::FocusLost;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                ev.type = InputEvent::Type::FocusGained;
                break;
            case SDL_DISPLAYEVENT:
                // Turning the device may also resize the window; that comes as its own event.
                if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION)
                    Screen::SetDeviceOrientation(DeviceOrientation(static_cast<int>(e.display.data1)));
                // The new orientation goes straight into Screen, and the sink hears nothing of it.
                continue;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED also follows size changes made by the program, such as Resize, not
                // just those made by the user. The event carries window units, so the drawable
                // size is asked for instead.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.type = InputEvent::Type::Resized;
                    ev.x = static_cast<float>(drawableWidth());
                    ev.y = static_cast<float>(drawableHeight());
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = InputEvent::Type::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = InputEvent::Type::FocusGained;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.key = static_cast<int>(e.key.keysym.sym);
                ev.scancode = static_cast<int>(e.key.keysym.scancode);
                ev.keyName = SDL_GetKeyName(e.key.keysym.sym);
                ev.repeat = e.key.repeat != 0;
                ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                break;
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::TextInput;
                ev.text = e.text.text;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A second guard beside the hint in StartVideo, since an environment variable can
                // override that hint; without it one tap could arrive both as a finger and as a
                // mouse click.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                        : InputEvent::Type::PointerUp;
                ev.button = e.button.button;
                ev.x = static_cast<float>(e.button.x);
                ev.y = static_cast<float>(e.button.y);
                impl_->Scale(ev.x, ev.y);
                // A mouse button has no pressure of its own, so it reports full or none.
                ev.pressure = e.type == SDL_MOUSEBUTTONDOWN ? 1.f : 0.f;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = InputEvent::Type::PointerMove;
                ev.x = static_cast<float>(e.motion.x);
                ev.y = static_cast<float>(e.motion.y);
                ev.dx = static_cast<float>(e.motion.xrel);
                ev.dy = static_cast<float>(e.motion.yrel);
                impl_->Scale(ev.x, ev.y);
                impl_->Scale(ev.dx, ev.dy);
                // A move carries one button, the lowest-numbered one held: with left (1) and right
                // (3) down it is 1, and with none it stays 0.
                for (int b = 1; b <= 5; ++b)
                    if (e.motion.state & SDL_BUTTON(b)) {
                        ev.button = b;
                        break;
                    }
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
                // With natural scrolling SDL reports both axes inverted and marks the event as
                // flipped; multiplying by -1 gives the usual signs again.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                ev.type = InputEvent::Type::Wheel;
                ev.dx = e.wheel.preciseX * flip;
                ev.dy = e.wheel.preciseY * flip;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                   : InputEvent::Type::PointerMove;
                ev.pointerKind = InputEvent::PointerKind::Touch;
                ev.pointerId = static_cast<int64_t>(e.tfinger.fingerId);
                ev.device = static_cast<int>(e.tfinger.touchId);
                auto w = static_cast<float>(drawableWidth());
                auto h = static_cast<float>(drawableHeight());
                // SDL gives finger positions and motion as fractions of the window, so 0.5 on a
                // drawable 1080 pixels wide is 540.
                ev.x = e.tfinger.x * w;
                ev.y = e.tfinger.y * h;
                ev.dx = e.tfinger.dx * w;
                ev.dy = e.tfinger.dy * h;
                ev.pressure = e.tfinger.pressure;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
                if (!pad) continue;
                // For an added pad, `which` is a device index that can shift as pads come and go.
                // The button, axis and removal events carry the instance id, so pads are stored
                // under that.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening a pad that is already open only adds a reference, so a repeated
                // announcement closes that extra one and reports nothing.
                if (impl_->pads.count(id)) {
                    SDL_GameControllerClose(pad);
                    continue;
                }
                impl_->pads[id] = pad;
                ev.type = InputEvent::Type::GamepadAdded;
                ev.device = static_cast<int>(id);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl_->pads.find(e.cdevice.which);
                // A pad that was never stored was never announced either, so its removal stays
                // silent.
                if (it == impl_->pads.end()) continue;
                SDL_GameControllerClose(it->second);
                impl_->pads.erase(it);
                ev.type = InputEvent::Type::GamepadRemoved;
                ev.device = static_cast<int>(e.cdevice.which);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown
                                                             : InputEvent::Type::GamepadButtonUp;
                ev.device = static_cast<int>(e.cbutton.which);
                ev.button = e.cbutton.button;
                const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button));
                // SDL returns null for a button it has no name for, and a std::string cannot take
                // null.
                ev.control = name ? name : "";
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                ev.type = InputEvent::Type::GamepadAxis;
                ev.device = static_cast<int>(e.caxis.which);
                ev.axis = e.caxis.axis;
                // The raw range is lopsided, -32768 to 32767, so the lowest value would come out
                // just under -1 without the clamp.
                ev.axisValue = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
                const char* name =
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
                ev.control = name ? name : "";
                break;
            }
            default:
                continue;
        }
        sink(ev);
    }
}

// Returns false when nothing was queued: for an event type it does not build, an unknown key name,
// a mouse button outside 1 to 5, or a push that SDL filtered out or refused.
bool Window::Post(const InputEvent& ev) {
    using T = InputEvent::Type;
    SDL_Event e{};
    const Uint32 id = SDL_GetWindowID(impl_->window);
    const bool mouse = ev.pointerKind == InputEvent::PointerKind::Mouse;
    switch (ev.type) {
        case T::KeyDown:
        case T::KeyUp: {
            // The key is found by keyName alone; the `key` and `scancode` of the event are ignored
            // and worked out again from the name and the current layout.
            SDL_Keycode key = SDL_GetKeyFromName(ev.keyName.c_str());
            if (key == SDLK_UNKNOWN) return false;
            // A one-letter name comes back as the capital; the key itself is the lower-case one.
            if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
            e.type = ev.type == T::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = id;
            e.key.state = ev.type == T::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = ev.repeat ? 1 : 0;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            e.key.keysym.mod = ev.alt ? KMOD_LALT : KMOD_NONE;
            break;
        }
        case T::PointerDown:
        case T::PointerUp:
            if (mouse) {
                if (ev.button < 1 || ev.button > 5) return false;
                e.type = ev.type == T::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.windowID = id;
                e.button.button = static_cast<Uint8>(ev.button);
                e.button.state = ev.type == T::PointerDown ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                impl_->Unscale(ev.x, ev.y, e.button.x, e.button.y);
            } else {
                e.type = ev.type == T::PointerDown ? SDL_FINGERDOWN : SDL_FINGERUP;
            }
            break;
        case T::PointerMove:
            if (mouse) {
                e.type = SDL_MOUSEMOTION;
                e.motion.windowID = id;
                // The state is a mask of held buttons, from which PollEvents recovers the same
                // number. Button 0 leaves the mask empty, which is a move with nothing pressed.
                if (ev.button >= 1 && ev.button <= 5) e.motion.state = SDL_BUTTON(ev.button);
                impl_->Unscale(ev.x, ev.y, e.motion.x, e.motion.y);
                // Motion is rounded as well, so a step of less than half a window unit becomes 0.
                impl_->Unscale(ev.dx, ev.dy, e.motion.xrel, e.motion.yrel);
            } else {
                e.type = SDL_FINGERMOTION;
            }
            break;
        default:
            return false;
    }
    // The three touch cases set only the type above and share this part, which undoes the scaling
    // in PollEvents: 540 on a width of 1080 becomes 0.5.
    if (!mouse && (ev.type == T::PointerDown || ev.type == T::PointerUp || ev.type == T::PointerMove)) {
        const auto w = static_cast<float>(std::max(drawableWidth(), 1));
        const auto h = static_cast<float>(std::max(drawableHeight(), 1));
        // PollEvents reads these two ids back into `device` and `pointerId`, so a down, its moves
        // and its up must be posted with the same ids to be one finger.
        e.tfinger.touchId = ev.device;
        e.tfinger.fingerId = ev.pointerId;
        e.tfinger.x = ev.x / w;
        e.tfinger.y = ev.y / h;
        e.tfinger.dx = ev.dx / w;
        e.tfinger.dy = ev.dy / h;
        // The pressure of the posted event is not used: a finger presses fully until it is lifted.
        e.tfinger.pressure = ev.type == T::PointerUp ? 0.f : 1.f;
        e.tfinger.windowID = id;
    }
    // The event is stamped with the time of posting, so the timeMs that was passed in does not
    // survive the trip.
    e.common.timestamp = SDL_GetTicks();
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // an error.
    return SDL_PushEvent(&e) == 1;
}

}  // namespace engine
