/*
 * Bakes the same set of textures with and without a queue and compares names, sizes, random draws
 * and texels. While a BakeQueue is alive on a thread it is that thread's Current(), and makers
 * called there leave their pictures to it; with none, they bake at once. A queued texture has its
 * name straight away but no image until UploadThrough or UploadAll is called on the GL thread. So
 * the tests build a queue first, call makers or Add, upload, and only then read texels back.
 */
#include <gtest/gtest.h>

#include <new>
#include <thread>
#include <vector>

#include "common/Random.h"
#include "render/BakeQueue.h"
#include "render/GLHeaders.h"
#include "render/SphereBake.h"
#include "render/Texture.h"
#include "resources/ResourceIds.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/gl/TextureConventions.h"

namespace {

constexpr size_t kTexelBytes = static_cast<size_t>(kBakeSize) * kBakeSize * 4;

class BakeQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(surface.CreateAndBind()); }

    // Reads the width of level 0, which GL reports as 0 for a texture that has no image yet; that
    // is how the tests tell a pending bake from an uploaded one. Leaves the texture bound.
    static GLint Width(uint32_t name) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint w = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        return w;
    }

    // GL writes the whole of level 0 into the buffer, so width and height must match the texture's
    // real size; the bitmap's differs from kBakeSize.
    static std::vector<uint8_t> Texels(uint32_t name, int width = kBakeSize,
                                       int height = kBakeSize) {
        std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    // A ball's worth of makers with a bitmap load among them, as the scene makes them.
    struct Made {
        std::vector<Texture> textures;
        // Random state right after each maker, so a mismatch points at the maker whose draws
        // changed.
        std::vector<uint32_t> streamAfterEach;
    };
    // Seeds the stream itself, so two calls can be compared entry by entry.
    static Made MakeAll() {
        Made made;
        SeedRandom(4242);
        auto keep = [&](Texture t) {
            made.textures.push_back(t);
            made.streamAfterEach.push_back(RandomState());
        };
        Texture t;
        t.MakeMarble({230, 220, 210}, {20, 40, 30});
        keep(t);
        t.LoadBitmap(res::kLuxo);
        keep(t);
        t.MakeWood();
        keep(t);
        t.MakeChecker2({230, 220, 210}, {20, 40, 30});
        keep(t);
        t.MakeChecker1({255, 0, 0}, {0, 0, 255});
        keep(t);
        t.MakeSky({255, 200, 120}, {40, 60, 160}, {0, 0, 0}, 3, 3, 6);
        keep(t);
        return made;
    }

    OffscreenSurface surface{8, 8};
};

TEST_F(BakeQueueTest, QueuedBakesComeOutAsBakesOnTheSpot) {
    // Must come before the queue exists, or these pictures would be queued too.
    const Made direct = MakeAll();
    Made queued;
    {
        BakeQueue bakes;
        ASSERT_EQ(BakeQueue::Current(), &bakes);
        queued = MakeAll();
        // Names are taken in the same order; the unpack state is what an upload leaves.
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 1);
        bakes.UploadAll();
    }
    EXPECT_EQ(BakeQueue::Current(), nullptr);
    ASSERT_EQ(queued.textures.size(), direct.textures.size());
    // Equal states mean a queued maker takes its random numbers when called, not later when its
    // picture is baked.
    EXPECT_EQ(queued.streamAfterEach, direct.streamAfterEach);
    // Both runs take names in sequence, so one shift fits every pair: names 1 to 6 against 7 to 12
    // would give 6.
    const uint32_t offset = queued.textures[0].name - direct.textures[0].name;
    for (size_t i = 0; i < direct.textures.size(); ++i) {
        SCOPED_TRACE(i);
        const Texture& a = direct.textures[i];
        const Texture& b = queued.textures[i];
        EXPECT_EQ(b.name, a.name + offset);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
        ExpectTextureConventions(b);
        EXPECT_TRUE(Texels(a.name, a.width, a.height) == Texels(b.name, b.width, b.height));
    }
}

TEST_F(BakeQueueTest, UploadsInOrderUpToTheNameAskedFor) {
    std::vector<Texture> textures(3);
    BakeQueue bakes;
    SeedRandom(9);
    for (Texture& t : textures) t.MakeWood();
    // Names nobody queued upload nothing.
    bakes.UploadThrough(0);
    bakes.UploadThrough(textures[2].name + 100);
    EXPECT_EQ(Width(textures[0].name), 0);
    // Asking for the second also uploads the first, queued before it, and leaves the third
    // pending.
    bakes.UploadThrough(textures[1].name);
    EXPECT_EQ(Width(textures[0].name), kBakeSize);
    EXPECT_EQ(Width(textures[1].name), kBakeSize);
    EXPECT_EQ(Width(textures[2].name), 0);
    // Another thread has no queue of its own: its makers would bake on the spot.
    BakeQueue* seen = &bakes;
    // seen starts as a non-null pointer, so the null below must have been written by the thread,
    // and join() orders that write before the read.
    std::thread([&] { seen = BakeQueue::Current(); }).join();
    EXPECT_EQ(seen, nullptr);
    // The third is left to the destructor, which drops it without hanging.
}

TEST_F(BakeQueueTest, NestedQueuesRestoreTheOuterOne) {
    BakeQueue outer;
    {
        BakeQueue inner;
        EXPECT_EQ(BakeQueue::Current(), &inner);
    }
    EXPECT_EQ(BakeQueue::Current(), &outer);
}

TEST_F(BakeQueueTest, ABakesFailureReachesItsUploadAndSparesTheRest) {
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    BakeQueue bakes;
    bakes.Add(names[0], []() -> std::vector<uint8_t> { throw std::bad_alloc(); });
    bakes.Add(names[1], [] { return std::vector<uint8_t>(kTexelBytes, 7); });
    // The exception thrown inside the bake surfaces here, at the upload of its own name. UploadAll
    // must then neither throw it again nor stop short of the second texture.
    EXPECT_THROW(bakes.UploadThrough(names[0]), std::bad_alloc);
    bakes.UploadAll();
    const auto texels = Texels(names[1]);
    EXPECT_EQ(texels.front(), 7);
    EXPECT_EQ(texels.back(), 7);
}

TEST_F(BakeQueueTest, ManyQueuedBakesAllArrive) {
    // More than the worker may keep baked ahead of the uploads.
    std::vector<uint32_t> names(12);
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    BakeQueue bakes;
    for (size_t i = 0; i < names.size(); ++i)
        bakes.Add(names[i], [i] { return std::vector<uint8_t>(kTexelBytes, uint8_t(i + 1)); });
    for (size_t i = 0; i < names.size(); ++i) {
        bakes.UploadThrough(names[i]);
        // Byte 5 is the green of the second texel. Picture i is filled with i + 1, so a swapped or
        // missing upload shows.
        EXPECT_EQ(Texels(names[i])[5], i + 1) << i;
    }
}

}  // namespace
