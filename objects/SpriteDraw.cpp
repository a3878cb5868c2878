/*
 * Emits the shared sprite geometry; callers set texture, colour and matrix first.
 */
#include "objects/SpriteDraw.h"

#include "render/GLHeaders.h"

void FaceViewer(float rotationX, float rotationY, float rotationZ) {
    // Negated angles in Z, Y, X order cancel a rotation issued as X, then Y, then Z; another order
    // would not invert it.
    glRotatef(-rotationZ, 0, 0, 1);
    glRotatef(-rotationY, 0, 1, 0);
    glRotatef(-rotationX, 1, 0, 0);
}

void FacingSquare(float s) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-s, 0, -s);
    glTexCoord2f(1, 0);
    glVertex3f(s, 0, -s);
    glTexCoord2f(1, 1);
    glVertex3f(s, 0, s);
    glTexCoord2f(0, 1);
    glVertex3f(-s, 0, s);
    glEnd();
}

void FlatSquare(float g) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-g, -g, 0);
    glTexCoord2f(1, 0);
    glVertex3f(g, -g, 0);
    glTexCoord2f(1, 1);
    glVertex3f(g, g, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-g, g, 0);
    glEnd();
}
