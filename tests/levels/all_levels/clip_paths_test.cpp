// Every track of every clip an animator in a scene can play keys an object that is below that
// animator. The runtime only warns and skips such a track, so a mistyped path (a flower keyed
// under the hand while it hangs under the arm) leaves a story without the beat it was made for,
// and nothing else notices. Each scene is loaded as the game loads it, prefabs included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "support/live_level.h"

namespace {

void find_unkeyed(const engine::GameObject& o, std::vector<std::string>& out) {
    for (auto& c : o.components()) {
        auto* animator = dynamic_cast<const engine::Animator*>(c.get());
        if (!animator || !animator->controller) continue;
        for (const engine::AnimState& state : animator->controller->states) {
            if (!state.clip) continue;
            for (const engine::ClipTrack& track : state.clip->tracks)
                if (!track.path.empty() && !o.find(track.path))
                    out.push_back(o.path() + ": " + state.clip->file + " keys '" + track.path + "'");
        }
    }
    for (auto& child : o.children()) find_unkeyed(*child, out);
}

// Stays on the start screen; the test loads each scene in turn.
class EveryScene : public test_support::LiveLevel {
protected:
    EveryScene() : LiveLevel("") {}
};

TEST_F(EveryScene, EveryClipTrackKeysAnObjectBelowItsAnimator) {
    const std::vector<std::string> scenes = rt.scenes().names();
    ASSERT_GT(scenes.size(), 30u);
    std::vector<std::string> unkeyed;
    for (const std::string& scene : scenes) {
        rt.load_scene_now(scene);
        for (auto& root : rt.world().scene_roots()) find_unkeyed(*root, unkeyed);
    }
    for (const std::string& u : unkeyed) ADD_FAILURE() << u;
}

}  // namespace
