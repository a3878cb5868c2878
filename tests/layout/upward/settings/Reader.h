#pragma once

#include "scene/Scene.h"
