// Bad physics fields in a scene file: each a load error naming the file, object and field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/scene_loader.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

// Fixture that writes a small scene into a temporary project folder and loads it with the real
// SceneLoader, so a row needs to give only the components it is about.
class PhysicsSceneCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader can build the physics components by name only once their types are
        // registered, so this comes before any load.
        register_physics_types();
        root = std::filesystem::temp_directory_path() / ("foresight-physics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // One object "s2/body" carrying `components`; the error text, or "" when it loads.
    std::string load(const std::string& components, const std::string& child = "") {
        // Puts the given JSON into a fixed frame in which the object's path is s2/body. A child is
        // added only when one is given. The unnamed stream closes at the end of the statement, so
        // the loader finds a complete file.
        std::ofstream(root / "scenes/Test.json") << R"({"objects": [{"name": "s2", "children": [{"name": "body", "components": [)"
                                                 << components << "]" << (child.empty() ? "" : ", \"children\": [" + child + "]")
                                                 << "}]}]}";
        // Rooted at the temporary folder, which is why the scene is named by the relative path
        // that the messages repeat.
        Assets assets(root);
        try {
            SceneLoader(assets).build_scene("scenes/Test.json");
        } catch (const SceneError& e) {
            // Only a SceneError becomes text; another kind of exception leaves load() and fails
            // the test.
            return e.what();
        }
        return "";
    }
    std::filesystem::path root;
};

TEST_F(PhysicsSceneCheck, EachBadFieldIsOneErrorNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string components;
        // Each part has to occur in the message, in any order.
        std::vector<std::string> expected;  // empty: the scene loads
    };
    // Put before a collider so that the row has both body and collider, and the bad field is the
    // only thing wrong. It ends in a comma, so another component has to follow it.
    const std::string body = R"({"type": "Rigidbody2D", "body_type": "kinematic"}, )";
    // Two shapes are refused as not convex for different reasons: in one the corner [1,0.3] makes
    // a dent, in the other the corners are given in an order that makes the outline cross itself.
    // The rows with an empty list show the limits of the collider rule: a static body needs none,
    // and neither does a body with a mass of its own.
    const std::vector<Case> cases = {
        {"zero box", body + R"({"type": "BoxCollider2D", "size": [0, 1]})", {"field 'size'", "above 0"}},
        {"negative box", body + R"({"type": "BoxCollider2D", "size": [1, -2]})", {"field 'size'", "[1, -2]"}},
        {"zero circle", body + R"({"type": "CircleCollider2D", "radius": 0})", {"CircleCollider2D", "field 'radius'"}},
        {"nine corners",
         body + R"({"type": "PolygonCollider2D", "points": [[1,0],[0.77,0.64],[0.17,0.98],[-0.5,0.87],[-0.94,0.34],[-0.94,-0.34],[-0.5,-0.87],[0.17,-0.98],[0.77,-0.64]]})",
         {"field 'points'", "at most 8"}},
        {"not convex", body + R"({"type": "PolygonCollider2D", "points": [[0,0],[2,0],[1,0.3],[2,2],[0,2]]})",
         {"field 'points'", "not convex"}},
        {"crossing outline", body + R"({"type": "PolygonCollider2D", "points": [[0,0],[2,2],[2,0],[0,2]]})",
         {"field 'points'", "not convex"}},
        {"in a line", body + R"({"type": "PolygonCollider2D", "points": [[0,0],[1,0],[2,0]]})", {"field 'points'", "in a line"}},
        {"two corners", body + R"({"type": "PolygonCollider2D", "points": [[0,0],[1,0]]})", {"field 'points'", "at least 3"}},
        {"edge of one point", body + R"({"type": "EdgeCollider2D", "points": [[0,0]]})", {"field 'points'", "at least 2"}},
        {"negative density", body + R"({"type": "BoxCollider2D", "density": -1})", {"field 'density'"}},
        {"body without collider", R"({"type": "Rigidbody2D"})", {"component Rigidbody2D", "field 'body_type'", "needs a collider"}},
        {"unknown body type", R"({"type": "Rigidbody2D", "body_type": "floaty"})", {"field 'body_type'", "\"kinematic\""}},
        {"a NaN cannot be written, a text velocity is refused", R"({"type": "Rigidbody2D", "velocity": "fast", "mass": 1})",
         {"field 'velocity'"}},
        {"static body needs no collider", R"({"type": "Rigidbody2D", "body_type": "static"})", {}},
        {"a mass stands in for the collider", R"({"type": "Rigidbody2D", "mass": 2})", {}},
        {"a sound convex polygon", body + R"({"type": "PolygonCollider2D", "points": [[0,0],[2,0],[2,1],[1,2],[0,1]]})", {}},
    };
    for (auto& c : cases) {
        std::string msg = load(c.components);
        // For a row that should load, comparing with "" prints the unexpected message when it does
        // not.
        if (c.expected.empty()) {
            EXPECT_EQ(msg, "") << c.what;
            continue;
        }
        // File and object path are checked as one piece, so they have to stand together and in
        // this order.
        EXPECT_NE(msg.find("scenes/Test.json: object 's2/body'"), std::string::npos) << c.what << ": " << msg;
        for (auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
    }
    // A collider on a child counts for the body above it, unless the child has its own body.
    EXPECT_EQ(load(R"({"type": "Rigidbody2D"})", R"({"name": "part", "components": [{"type": "CircleCollider2D"}]})"), "");
    // The circle now belongs to the child's own body, which leaves the upper one without a
    // collider. The error must name s2/body, the object that lacks it.
    EXPECT_NE(load(R"({"type": "Rigidbody2D"})",
                   R"({"name": "part", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]})")
                  .find("object 's2/body'"),
              std::string::npos);
}

}  // namespace
