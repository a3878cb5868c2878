// STUB: replaced by the ball-pair pass.
#include "scene/Scene.h"
void Scene::PairPass() {}
