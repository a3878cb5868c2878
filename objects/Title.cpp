/*
 * Shows the logo as a tilted, alpha-blended panel. Draw ages it, lowers opacity once showTime has
 * passed, and sets dead when the fade ends.
 */
#include "objects/Title.h"

#include "render/GLHeaders.h"
#include "resources/ResourceIds.h"

namespace {
constexpr float kFadePerSecond = 20;
}

Title::Title(float time) {
    scale = Vec3(1, 1, 1);
    opacity = 255;
    texture.LoadBitmapWithAlpha(res::kLogo, res::kLogoMask);
    kind = KindTitle;
    // The base stamps lifetime in clock milliseconds; the comparison with showTime needs seconds
    // from zero.
    lifetime = 0;
    showTime = time;
}

Title::~Title() = default;

void Title::Draw(float dt) {
    const float x = position.x, y = position.y, z = position.z;
    const Vec3 half = Vec3::Product(Vec3(7, 0, 7), scale);

    lifetime += dt;
    // No depth test: nothing drawn earlier may hide the title.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnable(GL_TEXTURE_2D);

    // At 20 per second, the fade from 255 to below 1 takes about 12.7 s.
    if (lifetime > showTime) opacity -= dt * kFadePerSecond;
    if (opacity < 1) {
        dead = true;
        // Keeps alpha from going negative, since the panel is still issued on this last draw.
        opacity = 0;
    }
    glColor4f(1, 1, 1, opacity / 255.0f);

    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(-30, 1, 0, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - half.x, y, z - half.z);
    glTexCoord2f(1, 0);
    glVertex3f(x + half.x, y, z - half.z);
    glTexCoord2f(1, 1);
    glVertex3f(x + half.x, y, z + half.z);
    glTexCoord2f(0, 1);
    glVertex3f(x - half.x, y, z + half.z);
    glEnd();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}
