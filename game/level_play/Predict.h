// Predict: the prediction panel. It finds its two choice buttons and three texts by their
// places in the panel tree under `canvas` (the scene must follow that tree):
//   canvas/0/0/0/0/0    text_Predict (the question)
//   canvas/0/0/1        card of choice 1: /0/0 its picture, /0/1/0 text_End1, /1 btn_Happy
//   canvas/0/0/2        card of choice 2: /0/0 its picture, /0/1/0 text_End2, /1 btn_Sad
// and forwards the taps to Manager_Canvas::Set_Btn_Predict(1 or 2). Its object carries the
// panel's animator (triggers "1" open, "2" choice 2 taken, "3" choice 1 taken, real time),
// which Manager_Canvas drives. On a first level 16 it shows the hint hand. The walks over
// its own tree are its operations (the frames, the hint, the layer flip); Manager_Canvas
// calls them by name and never walks the panel itself.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/time/sequence.h"
#include "engine/ui/ui.h"

namespace game {

class Predict : public engine::Component {
public:
    static inline engine::Ref<Predict> Instance = engine::Ref<Predict>::named("Predict.Instance");

    engine::Ref<engine::Text> text_Predict;  // found at creation
    engine::Ref<engine::Text> text_End1;     // found at creation
    engine::Ref<engine::Text> text_End2;     // found at creation
    engine::Ref<engine::Button> btn_Happy;   // choice 1; found at creation
    engine::Ref<engine::Button> btn_Sad;     // choice 2; found at creation
    engine::Ref<engine::GameObject> hand;    // the hint hand; its first child carries its picture
    engine::Ref<engine::Animator> anim_Hand; // enabled when the hand has arrived
    bool isPredict = false;                  // while set the hand moves towards pointTarget
    engine::Vec2 point1;                     // hint place next to choice 2 (Set_Hand)
    engine::Vec2 point2;                     // hint place next to choice 1 (Set_Hand)
    engine::Vec2 pointTarget;
    engine::Ref<engine::GameObject> dir;     // hidden once a choice is made
    engine::Ref<engine::Canvas> canvas;      // the panel's canvas, root of the tree above
    engine::Ref<engine::SpriteRenderer> spr_Blur;  // the backdrop behind the panel
    float speed = 0;                         // the hand moves speed × 0.02 per frame

    void awake() override;
    void start() override;
    void update() override;

    // Computes the hint places; on the first level ever played, if it is level 16, shows the hand.
    void Set_Hand();

    // The picture frame of choice 1 or 2: the Image on the first child of the card's first
    // child (canvas/0/0/1/0/0 and canvas/0/0/2/0/0). A clear error when the card lacks it.
    engine::Image& Frame(int choice) const;
    // Shows the level's two choice pictures in the frames.
    void Set_Pictures(const engine::SpriteRef& picture1, const engine::SpriteRef& picture2);
    // Once a choice is made: the hand's picture and the direction hint go.
    void Hide_Hint();
    // The panel and its blur drawn over the story (true) or back in the story's layer.
    void Set_Front(bool front);

    static void describe_type();

private:
    engine::Sequence Set_Delay_Hand();
};

}  // namespace game
