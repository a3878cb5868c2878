#include "objects/Background.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "objects/SpriteDraw.h"
#include "render/GLHeaders.h"
#include "render/PerlinNoise.h"

namespace {

constexpr GLuint kBackgroundList = 1;

// Components drawn one after the other, x first, so a seed replays the same field.
Vec3 RandomInCube() {
    const float x = RandomRange(-500, 500);
    const float y = RandomRange(-500, 500);
    const float z = RandomRange(-500, 500);
    return {x, y, z};
}

float BandNoise(const PerlinNoise& noise, const Vec3& p) {
    const Vec3 q = p * 0.002f;
    return noise.Fractal3(q.x, q.y, q.z, 3, 8);
}

// A star is kept where a random draw beats the noise: only near its zero lines.
bool Accepted(float v) {
    const float a = RandomRange(-0.5f, 0.5f);
    const float b = RandomRange(-0.5f, 0.5f);
    const float c = RandomRange(-0.5f, 0.5f);
    const float r = std::fabs((a + b + c) / 3.0f);
    return r > std::fabs(4.2f * v);
}

}  // namespace

Background::Background(int count, const Vec3& colour1, const Vec3& colour2, const Vec3& colour3,
                       float detail, int alpha, int octaves) {
    colour = Vec3(255, 255, 255);
    quadric = gluNewQuadric();
    listBuilt = false;
    starCount = count;

    texture.MakeSky(colour1, colour2, colour3, detail, static_cast<float>(alpha),
                    static_cast<float>(octaves));

    const PerlinNoise& noise = SharedNoise();
    for (int i = 1; i < starCount; ++i) {
        auto star = std::make_unique<Star>();
        Vec3 p = RandomInCube();
        float v = BandNoise(noise, p);
        p = Vec3::Normalized(p) * RandomRange(400, 1000);
        bool accepted = Accepted(v);
        while (!accepted) {
            p = RandomInCube();
            p = Vec3::Normalized(p) * RandomRange(1000, 1500);
            v = BandNoise(noise, p);
            accepted = Accepted(v);
        }
        star->position = p;
        star->size = RandomRange(0, 3);
        if (RandomRange(-1, 1) > 0) {
            const float c = 255 - RandomRange(0, 50);
            star->colour = Vec3(c, c, 255) * RandomRange(0.5f, 1);
        } else {
            const float c = 255 - RandomRange(0, 50);
            star->colour = Vec3(255, c, c) * RandomRange(0.5f, 1);
        }
        stars.push_back(std::move(star));
    }
}

Background::~Background() {
    if (quadric) gluDeleteQuadric(quadric);
}

void Background::Draw(float dt) {
    lifetime += dt;
    glPushMatrix();
    glRotatef(cameraRotation.z, 0, 0, 1);
    if (!listBuilt) {
        glDeleteLists(kBackgroundList, 1);
        glNewList(kBackgroundList, GL_COMPILE);

        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluQuadricDrawStyle(quadric, GLU_FILL);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gluQuadricTexture(quadric, GL_TRUE);
        glColor4ub(ToByte(colour.x), ToByte(colour.y), ToByte(colour.z), 255);
        gluSphere(quadric, 1500, 15, 7);
        glDisable(GL_TEXTURE_2D);

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_LIGHTING);
        glEnable(GL_POINT_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEndList();
        listBuilt = true;
    }
    glCallList(kBackgroundList);
    DrawStars();
    glPopMatrix();
}

// The default field's stars draw one by one at their own sizes. The driver keeps a state
// for every point size it meets, and a dense field's thousands of sizes outrun what it
// keeps: the stars past those draw in one batch per size rounded to a 32nd of a pixel.
constexpr size_t kOneByOneStars = 1499;
constexpr float kDenseSizeStep = 1.0f / 32;

void Background::GroupDenseStars() {
    groupedStars = stars.size();
    denseOrder.clear();
    denseSizes.clear();
    denseStarts.clear();
    for (size_t i = kOneByOneStars; i < stars.size(); ++i)
        denseOrder.push_back(static_cast<unsigned>(i));
    auto rounded = [this](unsigned i) { return std::round(stars[i]->size / kDenseSizeStep); };
    std::stable_sort(denseOrder.begin(), denseOrder.end(),
                     [&](unsigned a, unsigned b) { return rounded(a) < rounded(b); });
    for (size_t k = 0; k < denseOrder.size(); ++k) {
        const float size = rounded(denseOrder[k]) * kDenseSizeStep;
        if (denseSizes.empty() || size != denseSizes.back()) {
            denseSizes.push_back(size);
            denseStarts.push_back(static_cast<unsigned>(k));
        }
    }
    denseStarts.push_back(static_cast<unsigned>(denseOrder.size()));
}

// Most stars lie outside the picture (and in the mirrored pass outside the floor's
// scissor box), yet each costs the driver a draw of its own; those are left out. Every
// size is still set in order, so the point size in force stays what it always was.
void Background::DrawStars() {
    cull.Capture();
    // A smooth point reaches half its size plus its soft edge beyond its centre.
    constexpr double kEdge = 4;
    const size_t oneByOne = std::min(stars.size(), kOneByOneStars);
    for (size_t i = 0; i < oneByOne; ++i) {
        const Star& star = *stars[i];
        glPointSize(star.size);
        if (!cull.PointMayShow(star.position, 0.5 * star.size + kEdge)) continue;
        glBegin(GL_POINTS);
        glColor3f(star.colour.x / 255.0f, star.colour.y / 255.0f, star.colour.z / 255.0f);
        glVertex3f(star.position.x, star.position.y, star.position.z);
        glEnd();
    }
    if (stars.size() <= oneByOne) return;
    if (groupedStars != stars.size()) GroupDenseStars();
    for (size_t g = 0; g < denseSizes.size(); ++g) {
        glPointSize(denseSizes[g]);
        glBegin(GL_POINTS);
        for (unsigned k = denseStarts[g]; k < denseStarts[g + 1]; ++k) {
            const Star& star = *stars[denseOrder[k]];
            if (!cull.PointMayShow(star.position, 0.5 * star.size + kEdge)) continue;
            glColor3f(star.colour.x / 255.0f, star.colour.y / 255.0f, star.colour.z / 255.0f);
            glVertex3f(star.position.x, star.position.y, star.position.z);
        }
        glEnd();
    }
    glPointSize(stars.back()->size);
}
