/*
 * Looks up a default; the name must be in the option table.
 */
#include "settings/SaverValues.h"

#include "settings/OptionTable.h"

double SaverValues::Default(const char* setting) { return FindOption(setting)->defaultValue; }
