/*
 * Finds the prediction panel's texts and buttons once, at creation, so that later calls work on
 * stored references instead of walking the tree again. A tap leaves as a choice number for
 * Manager_Canvas; pictures, drawing layer and hint are changed through calls on this object. The
 * hint hand has its own small cycle: update moves it only while isPredict is set and clears the
 * flag on arrival. awake must run before start, Set_Hand or Frame, because these dereference the
 * buttons it finds.
 */
#include "game/level_play/Predict.h"

#include <stdexcept>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/level_play/Manager_Canvas.h"

namespace game {

namespace {

// The component of type T on the object at `path` (child indexes) below `root`; a clear error
// when the panel tree does not follow the expected shape.
template <class T>
T* at_path(engine::Transform& root, std::initializer_list<int> path, const char* what) {
    // Each index picks a child of the object reached so far: {0, 0, 1, 1} ends at canvas/0/0/1/1,
    // the button of choice 1.
    engine::Transform* t = &root;
    for (int i : path) {
        // The count is tested before child(i), so a wrong tree stops with the exact level that is
        // missing. Only the upper bound is tested; paths must hold no negative index.
        if (i >= t->child_count())
            throw std::runtime_error("Predict: the panel tree under '" + root.game_object().path() +
                                     "' has no place for " + what + " (child " + std::to_string(i) + " of '" +
                                     t->game_object().path() + "' is missing)");
        t = &t->child(i);
    }
    T* c = t->game_object().template get_component<T>();
    if (!c) throw std::runtime_error(std::string("Predict: '") + t->game_object().path() + "' should carry " + what);
    return c;
}

}  // namespace

// `canvas` has to be set by the scene beforehand. The first place that does not fit throws,
// leaving the later references unset.
void Predict::awake() {
    Instance = this;
    engine::Transform& root = canvas->transform();
    text_Predict = at_path<engine::Text>(root, {0, 0, 0, 0, 0}, "the text text_Predict");
    btn_Happy = at_path<engine::Button>(root, {0, 0, 1, 1}, "the button btn_Happy");
    text_End1 = at_path<engine::Text>(root, {0, 0, 1, 0, 1, 0}, "the text text_End1");
    btn_Sad = at_path<engine::Button>(root, {0, 0, 2, 1}, "the button btn_Sad");
    text_End2 = at_path<engine::Text>(root, {0, 0, 2, 0, 1, 0}, "the text text_End2");
}

// The controller is looked up at the tap, not here, so its Instance need not be set yet when the
// listeners are added.
void Predict::start() {
    btn_Happy->add_listener([] { Manager_Canvas::Instance->Set_Btn_Predict(1); });
    btn_Sad->add_listener([] { Manager_Canvas::Instance->Set_Btn_Predict(2); });
}

// Reads the buttons' current world positions, so the panel must already be in place; a button at
// (2, 1) gives the hint place (2.5, 0.7). pointTarget is not touched.
void Predict::Set_Hand() {
    engine::Vec3 sad = btn_Sad->transform().world_position();
    engine::Vec3 happy = btn_Happy->transform().world_position();
    point1 = {sad.x + 0.5f, sad.y - 0.3f};
    point2 = {happy.x + 0.5f, happy.y - 0.3f};
    if (Manager_Canvas::Instance->index_Level == 16 && runtime().store().read("Count_Play") == 0)
        start_sequence("Set_Delay_Hand");
}

// Climbs from the button to its card and down again to the picture. Any choice other than 1 means
// choice 2.
engine::Image& Predict::Frame(int choice) const {
    const engine::Button& button = choice == 1 ? *btn_Happy : *btn_Sad;
    engine::Transform* card = button.transform().parent();
    engine::Image* frame = nullptr;
    if (card && card->child_count() > 0 && card->child(0).child_count() > 0)
        frame = card->child(0).child(0).game_object().get_component<engine::Image>();
    if (!frame)
        throw std::runtime_error("Predict: the card of choice " + std::to_string(choice) + " under '" +
                                 canvas->game_object().path() +
                                 "' has no picture frame (an Image on the first child of the card's first child)");
    return *frame;
}

void Predict::Set_Pictures(const engine::SpriteRef& picture1, const engine::SpriteRef& picture2) {
    Frame(1).set_sprite(picture1);
    Frame(2).set_sprite(picture2);
}

void Predict::Hide_Hint() {
    // Unlike in Frame, a missing picture is tolerated. The hand object itself is not deactivated,
    // so a Set_Delay_Hand that ends later activates a hand whose picture is already off.
    if (hand->transform().child_count() > 0)
        if (auto* picture = hand->transform().child(0).game_object().get_component<engine::Image>())
            picture->set_enabled(false);
    dir->set_active(false);
}

void Predict::Set_Front(bool front) {
    const char* layer = front ? engine::kLayerUI : engine::kLayerDefault;
    canvas->sorting_layer = layer;
    spr_Blur->sorting_layer = layer;
}

engine::Sequence Predict::Set_Delay_Hand() {
    // Real time, because a wait in game time would not end while the panel holds that at 0.
    co_await engine::wait_real(0.3);
    hand->set_active(true);
}

// With speed 5 the hand moves 0.1 units a frame, so a distance of 1 takes about ten frames. With
// speed 0 it never arrives and anim_Hand is not enabled here.
void Predict::update() {
    if (!isPredict) return;
    engine::Transform& t = hand->transform();
    // A fixed step per frame, not per second: the hand moves while game time is frozen.
    engine::Vec2 p = engine::move_towards(t.world_position().xy(), pointTarget, speed * 0.02f);
    t.set_world_position({p.x, p.y, 0});
    if (engine::distance(t.world_position().xy(), pointTarget) < 0.01f) {
        anim_Hand->set_enabled(true);
        isPredict = false;
    }
}

void Predict::describe_type() {
    engine::describe<Predict>("Predict")
        .field("text_Predict", &Predict::text_Predict)
        .field("text_End1", &Predict::text_End1)
        .field("text_End2", &Predict::text_End2)
        .field("btn_Happy", &Predict::btn_Happy)
        .field("btn_Sad", &Predict::btn_Sad)
        .field("hand", &Predict::hand)
        .field("anim_Hand", &Predict::anim_Hand)
        .field("isPredict", &Predict::isPredict)
        .field("point1", &Predict::point1)
        .field("point2", &Predict::point2)
        .field("pointTarget", &Predict::pointTarget)
        .field("dir", &Predict::dir)
        .field("canvas", &Predict::canvas)
        .field("spr_Blur", &Predict::spr_Blur)
        .field("speed", &Predict::speed)
        .op("Set_Hand", &Predict::Set_Hand)
        .op("Hide_Hint", &Predict::Hide_Hint)
        .sequence("Set_Delay_Hand", &Predict::Set_Delay_Hand)
        .add();
}

}  // namespace game
