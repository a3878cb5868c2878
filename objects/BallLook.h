#pragma once

// The surfaces a ball may take, as the settings allow them: its styles and the textures
// a textured ball draws from.
struct BallLook {
    bool luxo = true, marble = true, wood = true, checker1 = true, checker2 = true;
    bool solid = true, wire = true, textured = true;
};
