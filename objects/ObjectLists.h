#pragma once

#include <memory>
#include <vector>

#include "objects/SceneObject.h"

using ObjectList = std::vector<std::unique_ptr<SceneObject>>;

// Live objects in creation order: balls, spinning lights, then particles as they are
// promoted.
extern ObjectList SceneObjects;
// Objects created while SceneObjects is being walked; appended after each pass.
extern ObjectList PendingObjects;
