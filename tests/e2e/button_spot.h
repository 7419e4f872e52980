// Where a button of a scene shows in a window of a given size, worked out from the scene
// files (the engine's own loader, so prefabs, overrides and anchors count) and the screen
// canvas mapping: canvases match their reference height, origin at the window's centre,
// y up. The game draws interface pieces where their files put them once their
// animations settle, so this is where a player would click.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

struct Pixel {
    int x = 0, y = 0;  // window pixels, top-left origin
};

struct ButtonSpot {
    double canvas_x = 0, canvas_y = 0;  // the button's centre in its canvas's units
    double reference_height = 1080;     // its canvas's reference resolution, y
    double width = 0, height = 0;       // its hit area, canvas units
};

// Loads `scene` from `assets` in a headless runtime of `width` × `height` pixels (booting
// through `via` first, as --via does, when it is not empty), runs one frame (anchors apply),
// and reads the button at `path`. Throws std::runtime_error naming the scene and path when
// there is no such button or it sits on a world-space canvas.
ButtonSpot locate_button(const std::filesystem::path& assets, const std::string& scene, const std::string& path, int width,
                         int height, const std::string& via = "");

// The inverse of the runtime's screen-to-canvas mapping for a screen canvas.
Pixel canvas_to_pixel(const ButtonSpot& spot, int width, int height);

}  // namespace e2e
