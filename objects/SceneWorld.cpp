/*
 * Hands pending objects to the live list in creation order, or destroys both lists' objects.
 */
#include "objects/SceneWorld.h"

#include <utility>

void SceneWorld::AppendPendingObjects() {
    for (auto& object : PendingObjects) SceneObjects.push_back(std::move(object));
    PendingObjects.clear();
}

void SceneWorld::Clear() {
    SceneObjects.clear();
    PendingObjects.clear();
}
