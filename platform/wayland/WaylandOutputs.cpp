/*
 * Reads the compositor's outputs over a short-lived connection and works out how many pixels one
 * compositor unit covers. Read makes two round trips: in the first, OnGlobal binds what the
 * registry announces; in the second, the listeners fill in each Output. They reach their target
 * through the data pointer, so the Registry on Read's stack must outlive both. PixelsPerUnit needs
 * no connection and works on a list such as Read returns.
 */
#include "platform/wayland/WaylandOutputs.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

// One bound output and what its listeners have recorded so far. The proxies are raw pointers that
// Read destroys.
struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    int transform = WL_OUTPUT_TRANSFORM_NORMAL;
    WaylandOutput seen;
};

struct Registry {
    zxdg_output_manager_v1* manager = nullptr;
    // Held by pointer so that the address given to the listeners stays good even if an output
    // announced during the second round trip makes the vector grow.
    std::vector<std::unique_ptr<Output>> outputs;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t id, const char* interface,
              uint32_t version) {
    auto& state = *static_cast<Registry*>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<Output>();
        // Bound at version 2 at most, so the name event of version 4 does not arrive here; the
        // name comes from xdg-output instead.
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, id, &wl_output_interface, std::min(version, 2U)));
        state.outputs.push_back(std::move(output));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && version >= 2) {
        // Version 2 names the outputs; 3 needs no done per change.
        state.manager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, id, &zxdg_output_manager_v1_interface, std::min(version, 3U)));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t transform) {
    static_cast<Output*>(data)->transform = transform;
}

void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // An output may list several modes; the others would overwrite the size in use. The size comes
    // before the transform is applied, so Read turns it later.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto& seen = static_cast<Output*>(data)->seen;
    seen.pixelWidth = width;
    seen.pixelHeight = height;
}

// libwayland aborts on an event whose handler is null, so events of no interest still need an
// empty function.
void OnOutputDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {OnGeometry, OnMode,       OnOutputDone,
                                            OnScale,    OnOutputName, OnOutputDescription};

// Logical position and size are in compositor units, with scale and transform already applied.
void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto& seen = static_cast<Output*>(data)->seen;
    seen.x = x;
    seen.y = y;
}

void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto& seen = static_cast<Output*>(data)->seen;
    seen.width = width;
    seen.height = height;
}

void OnXdgDone(void*, zxdg_output_v1*) {}

void OnXdgName(void* data, zxdg_output_v1*, const char* name) {
    static_cast<Output*>(data)->seen.name = name ? name : "";
}

void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                              OnXdgName, OnXdgDescription};

// True for the quarter turns, which exchange width and height. Half turns and plain flips keep
// both.
bool Turned(int transform) {
    return transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
           transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 ||
           transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

}  // namespace

std::vector<WaylandOutput> WaylandOutputs::Read() {
    std::vector<WaylandOutput> result;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return result;
    Registry state;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &state);
    // The round trip returns once the compositor has answered the registry request, so the globals
    // are known by then. Without the xdg-output manager there is no layout to read and the result
    // stays empty.
    if (wl_display_roundtrip(display) >= 0 && state.manager) {
        for (auto& output : state.outputs) {
            // The listeners go on before the next dispatch, because an event dispatched to an
            // object without one is lost.
            wl_output_add_listener(output->output, &kOutputListener, output.get());
            output->xdg = zxdg_output_manager_v1_get_xdg_output(state.manager, output->output);
            zxdg_output_v1_add_listener(output->xdg, &kXdgListener, output.get());
        }
        if (wl_display_roundtrip(display) >= 0) {
            for (const auto& output : state.outputs) {
                WaylandOutput seen = output->seen;
                // A 2560x1440 mode turned by 90 degrees becomes 1440x2560, to agree with the
                // logical size.
                if (Turned(output->transform)) std::swap(seen.pixelWidth, seen.pixelHeight);
                // An output with no logical size or no current mode is dropped.
                if (seen.width > 0 && seen.height > 0 && seen.pixelWidth > 0)
                    result.push_back(std::move(seen));
            }
        }
    }
    // Reached after a failed round trip too, when xdg may still be null. Each xdg object goes
    // before its output, and the connection goes last because the proxies belong to it.
    for (auto& output : state.outputs) {
        if (output->xdg) zxdg_output_v1_destroy(output->xdg);
        if (output->output) wl_output_destroy(output->output);
    }
    if (state.manager) zxdg_output_manager_v1_destroy(state.manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return result;
}

double WaylandOutputs::PixelsPerUnit(const std::vector<WaylandOutput>& outputs,
                                     const std::string& name, int x, int y, int width, int height,
                                     double fallback) {
    const WaylandOutput* match = nullptr;
    // An empty name must not match an output that sent none. If several outputs match, the last
    // one wins.
    for (const auto& output : outputs)
        if (!name.empty() && output.name == name) match = &output;
    if (!match) {
        for (const auto& output : outputs)
            if (output.x == x && output.y == y && output.width == width && output.height == height)
                match = &output;
    }
    // The list comes from the caller, so the divisor is checked again here.
    if (!match || match->width <= 0 || match->pixelWidth <= 0) return fallback;
    // Widths alone decide: 2880 pixels across 1920 units give 1.5.
    return static_cast<double>(match->pixelWidth) / match->width;
}
