#pragma once

#include <string>

class RunContext;
struct RunOptions;

// `skirmish --scene NAME [--fly]`: a scene shown from its camera for people who build maps
// (OpenSceneViewer). A screenshot alone takes a few frames; headless it runs the shared headless
// frames unless told.
class SceneViewerMode {
public:
    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
