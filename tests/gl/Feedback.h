#pragma once

#include <functional>
#include <vector>

#include "render/GLHeaders.h"

// What GL would have rasterised, caught in feedback mode: window coordinates and the
// final colour of every vertex, grouped into the primitives as they came out.
struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
};

struct FeedbackResult {
    std::vector<std::vector<FeedbackVertex>> lines;
    std::vector<std::vector<FeedbackVertex>> polygons;
    int points = 0;
};

inline FeedbackResult CaptureFeedback(const std::function<void()>& draw) {
    static std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    FeedbackResult result;
    if (count < 0) return result;  // overflow: the tests will see nothing and fail
    auto vertex = [&](GLint& i) {
        FeedbackVertex v{buffer[i],     buffer[i + 1], buffer[i + 2], buffer[i + 3],
                         buffer[i + 4], buffer[i + 5], buffer[i + 6]};
        i += 7;
        return v;
    };
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        switch (token) {
            case GL_POINT_TOKEN:
                vertex(i);
                ++result.points;
                break;
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN: {
                std::vector<FeedbackVertex> line;
                line.push_back(vertex(i));
                line.push_back(vertex(i));
                result.lines.push_back(line);
                break;
            }
            case GL_POLYGON_TOKEN: {
                const int n = static_cast<int>(buffer[i++]);
                std::vector<FeedbackVertex> polygon;
                for (int k = 0; k < n; ++k) polygon.push_back(vertex(i));
                result.polygons.push_back(polygon);
                break;
            }
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                vertex(i);
                break;
            case GL_PASS_THROUGH_TOKEN:
                ++i;
                break;
            default:
                return result;
        }
    }
    return result;
}

// One scene unit per pixel on a 400 x 400 surface, centred on the origin, looking down
// -z after turning the scene by tiltDegrees about x (so x-z billboards are not edge-on).
inline void LoadTestView(float tiltDegrees) {
    glViewport(0, 0, 400, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-200, 200, -200, 200, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(tiltDegrees, 1, 0, 0);
}

inline float HalfWidth(const std::vector<FeedbackVertex>& polygon) {
    float lo = polygon.front().x, hi = polygon.front().x;
    for (const FeedbackVertex& v : polygon) {
        lo = v.x < lo ? v.x : lo;
        hi = v.x > hi ? v.x : hi;
    }
    return (hi - lo) / 2;
}

// GL_QUADS as they were drawn. Mesa feeds a quad back as two triangles; those pairs are
// joined again (the corners of both, so extents and colours read as for the quad).
inline std::vector<std::vector<FeedbackVertex>> Quads(const FeedbackResult& result) {
    bool triangles = true;
    for (const auto& p : result.polygons) triangles = triangles && p.size() == 3;
    if (!triangles || result.polygons.size() % 2 != 0) return result.polygons;
    std::vector<std::vector<FeedbackVertex>> quads;
    for (size_t i = 0; i < result.polygons.size(); i += 2) {
        std::vector<FeedbackVertex> q = result.polygons[i];
        q.insert(q.end(), result.polygons[i + 1].begin(), result.polygons[i + 1].end());
        quads.push_back(q);
    }
    return quads;
}
