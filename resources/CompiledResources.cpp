#include <cstring>
#include <map>
#include <utility>

#include "platform/Resources.h"
#include "resources/ResourceIndex.h"

namespace {

// Resources compiled into the program, looked up through the generated index.
class CompiledResources final : public platform::Resources {
public:
    CompiledResources() {
        for (size_t i = 0; i < resources::kResourceCount; ++i) {
            const auto& e = resources::kResourceIndex[i];
            if (e.kind == resources::ResourceKind::Custom) {
                custom_[{e.type, e.name}] = {quorvane_resource_blob + e.offset, e.size};
                continue;
            }
            platform::BitmapResource b;
            b.width = e.width;
            b.height = e.height;
            b.bitsPerPixel = e.bitsPerPixel;
            b.data = quorvane_resource_blob + e.offset;
            b.size = e.size;
            tables_[static_cast<int>(e.kind)][e.id] = b;
        }
    }

    const platform::BitmapResource* FindBitmap(int id) const override {
        return Find(resources::ResourceKind::Bitmap, id);
    }
    const platform::BitmapResource* FindIcon(int id) const override {
        return Find(resources::ResourceKind::Icon, id);
    }
    const platform::BitmapResource* FindCursor(int id) const override {
        return Find(resources::ResourceKind::Cursor, id);
    }
    platform::RawResource FindCustom(const std::string& type,
                                     const std::string& name) const override {
        auto it = custom_.find({type, name});
        return it == custom_.end() ? platform::RawResource{} : it->second;
    }

private:
    const platform::BitmapResource* Find(resources::ResourceKind kind, int id) const {
        const auto& table = tables_[static_cast<int>(kind)];
        auto it = table.find(id);
        return it == table.end() ? nullptr : &it->second;
    }

    std::map<int, platform::BitmapResource> tables_[3];
    std::map<std::pair<std::string, std::string>, platform::RawResource> custom_;
};

const platform::Resources* current = nullptr;

}  // namespace

namespace platform {

const Resources& GetResources() {
    static const CompiledResources compiled;
    return current ? *current : compiled;
}
void SetResources(const Resources* resources) { current = resources; }

}  // namespace platform
