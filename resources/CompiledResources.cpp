/*
 * Serves bitmaps, icons, cursors and custom data from a blob built into the program. The
 * constructor walks the generated index once and files each entry by kind, and lookups then search
 * those maps. GetResources hands out this set unless SetResources has put another in its place.
 */
#include <cstring>
#include <map>
#include <utility>

#include "resources/ResourceIndex.h"
#include "system/Resources.h"

namespace {

// Resources compiled into the program, looked up through the generated index.
class CompiledResources final : public sys::Resources {
public:
    CompiledResources() {
        for (size_t i = 0; i < resources::kResourceCount; ++i) {
            const auto& e = resources::kResourceIndex[i];
            if (e.kind == resources::ResourceKind::Custom) {
                custom_[{e.type, e.name}] = {quorvane_resource_blob + e.offset, e.size};
                continue;
            }
            sys::BitmapResource b;
            b.width = e.width;
            b.height = e.height;
            b.bitsPerPixel = e.bitsPerPixel;
            b.data = quorvane_resource_blob + e.offset;
            b.size = e.size;
            // The kind's numeric value picks the map, so Bitmap, Icon and Cursor must be numbered
            // within 0 to 2. A repeated id replaces the earlier entry.
            tables_[static_cast<int>(e.kind)][e.id] = b;
        }
    }

    const sys::BitmapResource* FindBitmap(int id) const override {
        return Find(resources::ResourceKind::Bitmap, id);
    }
    const sys::BitmapResource* FindIcon(int id) const override {
        return Find(resources::ResourceKind::Icon, id);
    }
    const sys::BitmapResource* FindCursor(int id) const override {
        return Find(resources::ResourceKind::Cursor, id);
    }
    sys::RawResource FindCustom(const std::string& type, const std::string& name) const override {
        auto it = custom_.find({type, name});
        return it == custom_.end() ? sys::RawResource{} : it->second;
    }

private:
    const sys::BitmapResource* Find(resources::ResourceKind kind, int id) const {
        const auto& table = tables_[static_cast<int>(kind)];
        auto it = table.find(id);
        // The maps don't change after construction, so this pointer stays valid as long as the
        // object does.
        return it == table.end() ? nullptr : &it->second;
    }

    std::map<int, sys::BitmapResource> tables_[3];
    std::map<std::pair<std::string, std::string>, sys::RawResource> custom_;
};

const sys::Resources* current = nullptr;

}  // namespace

namespace sys {

const Resources& GetResources() {
    static const CompiledResources compiled;
    return current ? *current : compiled;
}
// Null brings back the compiled set. Only the pointer is kept, so the object must outlive its use
// here.
void SetResources(const Resources* resources) { current = resources; }

}  // namespace sys
