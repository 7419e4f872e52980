/*
 * Builds the scenes the runtime lists, one by one, and stops at the first that throws.
 */
#include "app/check_scenes.h"

#include "app/game_setup.h"
#include "engine/runtime/runtime.h"

namespace app {

int check_scenes(const std::filesystem::path& assets_root, std::ostream& out, std::ostream& err) {
    register_all_types();
    engine::Runtime::Options o;
    o.assets_root = assets_root;
    o.in_memory_store = true;
    o.headless = true;
    engine::Runtime rt(o);
    engine::SceneLoader loader(rt.assets());
    // With no names the loop below would run zero times and return 0, so an empty list, say from a
    // mistyped assets folder, has to fail here.
    if (rt.scenes().names().empty()) {
        err << "SCENE: no scenes found in " << (assets_root / "scenes").string() << "\n";
        return 1;
    }
    for (const std::string& name : rt.scenes().names()) {
        try {
            loader.build_scene(*rt.scenes().find(name));
        } catch (const std::exception& e) {
            err << "SCENE: " << name << " is broken: " << e.what() << "\n";
            return 1;
        }
        out << "SCENE: " << name << " ok\n";
    }
    return 0;
}

}  // namespace app
