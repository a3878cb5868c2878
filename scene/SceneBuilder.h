#pragma once

#include <string>
#include <vector>

class Scene;

// Builds a scene's world from its settings: balls, lights, background, floor and title,
// while the start-up console shows how far it got. One builder per Init.
class SceneBuilder {
public:
    explicit SceneBuilder(Scene& scene) : scene_(scene) {}

    // A run that ends during the start-up (it takes seconds at the largest settings)
    // leaves the scene part built; nothing but its deletion follows.
    void Build();

    // Shortest time between two presented start-up pictures that differ only in a count.
    static constexpr double kConsoleRefreshMs = 16;

private:
    struct StartupLine {
        float y;
        std::string text;
    };
    // Sets the start-up console's line at `y` and presents every line so far; a line
    // that need not show (a count soon replaced) waits while the screen is still fresh.
    void ShowStartupLine(float y, const char* text, bool mustShow);

    Scene& scene_;
    std::vector<StartupLine> startupLines_;
    double lastConsolePresent_ = -kConsoleRefreshMs;
};
