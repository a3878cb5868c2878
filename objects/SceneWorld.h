#pragma once

#include <memory>
#include <vector>

#include "objects/SceneObject.h"
#include "render/SphereLists.h"

using ObjectList = std::vector<std::unique_ptr<SceneObject>>;

// Every object one scene moves. Each scene has its own, so two scenes in one process
// never walk, push or erase each other's objects.
struct SceneWorld {
    // Live objects in creation order: balls, spinning lights, then particles as they are
    // promoted.
    ObjectList SceneObjects;
    // Objects created while SceneObjects is being walked; appended after each pass.
    ObjectList PendingObjects;
    // The balls' sphere geometry, on this scene's context.
    SphereLists spheres;

    void AppendPendingObjects();
    void Clear();
};
