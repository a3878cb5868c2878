/*
 * Defines the two process-wide object lists, both empty at start.
 */
#include "objects/ObjectLists.h"

ObjectList SceneObjects;
ObjectList PendingObjects;
