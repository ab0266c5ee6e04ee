/*
 * Opens the SDL window and OpenGL context that drawing tests run in, and takes them down again.
 * Open goes from the display check to SDL video, the window and the context; a step that fails
 * fills `why` and undoes the steps before it. The caller owns the result, whose destructor unbinds
 * the context before deleting it and then the window.
 */
#include "GlTestWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>

std::unique_ptr<GlTestWindow> GlTestWindow::Open(int width, int height, std::string& why) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset. The message must keep its "no display" start: the macro in
    // the header tells a skip from a failure by that prefix.
    if (!display || !*display) {
        why = "no display: set DISPLAY (e.g. run under Xvfb) for window tests";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video does not start on ") + display + ": " + SDL_GetError();
        return nullptr;
    }
    // SDL applies these attributes to windows and contexts created afterwards, so they must come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    std::unique_ptr<GlTestWindow> out(new GlTestWindow());
    out->window_ = window;
    out->context_ = context;
    // The drawable can differ from the requested size, and framebuffer reads need the real pixel
    // count.
    SDL_GL_GetDrawableSize(window, &out->width_, &out->height_);
    return out;
}

GlTestWindow::~GlTestWindow() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // SDL video stays up for the rest of the run: shutting it down unloads the GL driver, and
    // the leak checker can then no longer tell the driver's own leftovers from ours.
}

void GlTestWindow::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}
