/*
 * Ties the command-line options to the fields of AppOptions, so parsing the arguments fills the
 * struct directly. Register only hands the parser references; an option that is absent leaves its
 * field at the default from the header. Ranges of single numbers are set here, while a rule that
 * joins two options, such as a screenshot asked of a headless run, is enforced by Application.
 */
#include "engine/app/AppOptions.h"

#include "engine/app/CommandLine.h"

namespace engine {

void AppOptions::Register(CommandLine& cli) {
    cli.AddFlag("--help", "show the options and exit", help);
    cli.AddFlag("--version", "print the version and exit", version);
    cli.AddFlag("--headless", "no window: fixed time steps, for simulations and tests", headless);
    // The range starts at 1, so the unlimited run (0) comes only from leaving the option out.
    cli.AddNumber("--frames", "N", "stop after N frames", frames, 1, 1 << 30);
    // A given rate is at least 1, which lets a value above 0 stand for "given": EffectiveFps uses
    // it and Application::SetTargetFrameRate then refuses to change it.
    cli.AddNumber("--fps", "N", "frame rate (a headless run advances 1/N seconds a frame; default 60)", fps,
                  1, 1000);
    cli.AddFlag("--fixed-step",
                "in a window: advance the clock 1/fps a frame however long the frame took, without "
                "waiting and without sound (repeatable runs)",
                fixedStep);
    // The target is an optional, so seed 0 stays distinct from no seed at all.
    cli.AddNumber("--seed", "S", "seed of the random generator (repeatable runs)", seed);
    cli.AddText("--data-dir", "DIR",
                "where the profile and the device id are stored (default: the per-user folder)", dataDir);
    cli.AddText("--assets", "DIR",
                "the asset folder (default: an installed ../share/skirmish, or the source tree)", assetsDir);
    cli.AddText("--screenshot", "FILE", "write the last frame as a PNG (needs a window)", screenshot);
    cli.AddText("--scene", "NAME", "open the scene NAME (\"Demo 3\") and look at it from its camera", scene);
    cli.AddFlag("--fly", "with --scene: fly the camera with the mouse and W A S D", fly);
    cli.AddNumber("--width", "W", "window (or headless screen) width in pixels", width, 16, 16384);
    cli.AddNumber("--height", "H", "window (or headless screen) height in pixels", height, 16, 16384);
    cli.AddFlag("--fullscreen", "start full screen and let the game switch full screen", fullScreen);
    cli.AddFlag("--offline", "report the network as unreachable", offline);
    cli.AddFlag("--fps-report", "with --play or --autoplay: print the measured frame rate at the end",
                fpsReport);
    cli.AddFlag("--audio-meter",
                "mix the sound as a sound card would play it (headless too) and print its loudest sample and "
                "clipped samples at the end",
                audioMeter);
    cli.AddFlag("--no-log", "silence the console log", noLog);
    cli.AddFlag("--verbose", "more log lines", verbose);
}

}  // namespace engine
