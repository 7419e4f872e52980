/*
 * Boots a headless runtime on the given assets, loads a scene and turns a button's world position
 * into its canvas's own units. locate_button then sends that spot through canvas_to_pixel and back
 * through the runtime's screen_to_canvas, so two mappings that have drifted apart raise an error
 * instead of a misplaced click. canvas_to_pixel needs no runtime, so a spot found once can be
 * mapped again later.
 */
#include "button_spot.h"

#include <unistd.h>

#include <cmath>
#include <stdexcept>

#include "app/game_setup.h"
#include "engine/runtime/runtime.h"

namespace e2e {

ButtonSpot locate_button(const std::filesystem::path& assets, const std::string& scene, const std::string& path, int width,
                         int height, const std::string& via) {
    app::register_all_types();
    engine::Runtime::Options o;
    o.assets_root = assets;
    o.in_memory_store = true;
    o.headless = true;
    o.screen_size = {static_cast<float>(width), static_cast<float>(height)};
    // The services keep logs in the data folder: keep them out of the player's own.
    o.data_dir = std::filesystem::temp_directory_path() / ("foresight-e2e-locate-" + std::to_string(::getpid()));
    engine::Runtime rt(o);
    if (!via.empty()) {
        rt.load_scene_now(via);  // a level expects the start screen's director and services
        rt.frame(1.0 / 60);
    }
    rt.load_scene_now(scene);
    rt.frame(1.0 / 60);

    std::string where = "scene " + scene + ", object '" + path + "'";
    if (!rt.errors().empty()) throw std::runtime_error("scene " + scene + ": loading it raised: " + rt.errors().front());
    engine::GameObject* obj = rt.world().find(path);
    if (!obj) throw std::runtime_error(where + ": no such object");
    auto* button = obj->get_component<engine::Button>();
    if (!button) throw std::runtime_error(where + ": no Button on it");
    engine::Canvas* canvas = engine::canvas_of(*obj);
    if (!canvas) throw std::runtime_error(where + ": not under a Canvas");
    if (canvas->world_space) throw std::runtime_error(where + ": its canvas is world-space; only screen canvases are mapped");

    // Going by way of the world position gives an offset from the canvas itself, however deeply
    // the button is nested.
    engine::Vec3 local = canvas->transform().to_local(obj->transform().world_position());
    ButtonSpot spot{local.x, local.y, canvas->reference_resolution.y, button->size.x, button->size.y};

    // The mapping here must be the runtime's: a pixel found here lands where it was aimed.
    Pixel px = canvas_to_pixel(spot, width, height);
    engine::Vec2 back = rt.screen_to_canvas({static_cast<float>(px.x), static_cast<float>(px.y)}, *canvas);
    // Whole-pixel rounding needs some slack: with a reference height of 1080 in a 720-pixel window
    // a unit is 1.5, so up to 3 canvas units pass on either axis.
    double unit = spot.reference_height / height;  // canvas units per pixel
    if (std::abs(back.x - spot.canvas_x) > 2 * unit || std::abs(back.y - spot.canvas_y) > 2 * unit)
        throw std::runtime_error(where + ": the pixel mapping disagrees with the runtime's screen_to_canvas");
    std::filesystem::remove_all(o.data_dir);
    return spot;
}

Pixel canvas_to_pixel(const ButtonSpot& spot, int width, int height) {
    // Height alone sets the scale; width only moves the centre. With reference height 1080 in a
    // 1280x720 window, the spot (300, 150) scales by 2/3 to pixel (840, 260). The floor of 1
    // avoids dividing by zero.
    double scale = height / std::max(1.0, spot.reference_height);
    return {static_cast<int>(std::lround(width / 2.0 + spot.canvas_x * scale)),
            static_cast<int>(std::lround(height / 2.0 - spot.canvas_y * scale))};
}

}  // namespace e2e
