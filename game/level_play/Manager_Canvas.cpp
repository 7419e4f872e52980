/*
 * Runs a level scene from loading to its result: it wires the buttons and panels, freezes the
 * story while the player predicts the ending, compares the choice with the level data and shows
 * the outcome. awake() has to run before start(), because it publishes Instance and works out
 * index_Level, which the data lookups use. A play then passes through Set_Predict, Set_Btn_Predict
 * and Set_Result, with lock flags that stop repeated presses. Progress, switches and language are
 * kept in the store, and music is reached through the director, Manager_Level.
 */
#include "game/level_play/Manager_Canvas.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/io/describe.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "game/audio/MusicManager.h"
#include "game/level_play/Predict.h"
#include "game/level_play/Rules.h"
#include "game/menu/Manager_Level.h"
#include "game/services/AdmodADS.h"
#include "game/services/FBAPI.h"
#include "game/services/LeaderboardAndroid.h"
#include "game/services/ReelAds.h"

namespace game {

namespace {

// The level number of a level scene's name: what follows its first five characters.
int level_of_scene(const std::string& scene) {
    int n = 0;
    // The offset is capped at the name's length, so a short name gives an empty range and not a
    // pointer past its end.
    const char* first = scene.data() + std::min<size_t>(5, scene.size());
    const char* last = scene.data() + scene.size();
    auto [end, ec] = std::from_chars(first, last, n);
    // Parsing stops at the first character that is no digit, so end has to reach last: "Level12"
    // gives 12, while "Level12b" and "Level" throw. The first five characters are skipped without
    // being compared, so "level12" gives 12 as well.
    if (scene.size() <= 5 || ec != std::errc() || end != last)
        throw std::runtime_error("Manager_Canvas: the scene '" + scene +
                                 "' is not named \"Level\" followed by a level number, so its level is unknown");
    return n;
}

// Throws when there is no Animator, so callers can set a trigger on the result without a null
// check.
engine::Animator& panel_animator(const Predict& predict) {
    auto* a = predict.game_object().get_component<engine::Animator>();
    if (!a) throw std::runtime_error("Predict on '" + predict.game_object().path() + "' needs an Animator on its object");
    return *a;
}

}  // namespace

// ---------------------------------------------------------------- creation

void Manager_Canvas::awake() {
    runtime().clock().set_target_frame_rate(60);
    Instance = this;
    index_Level = level_of_scene(runtime().active_scene_name());
    for (const char* k : rules::kLevelKeyDefaults) rules::ensure_key(runtime().store(), k, 0);
    engine::Camera* cam = runtime().main_camera();
    // Without a main camera the runtime's own aspect decides the framing.
    float aspect = cam ? cam->aspect() : runtime().aspect();
    // The flag is only raised here, so a value that is already true stays true on a wide screen.
    if (rules::is_narrow(aspect)) is_Aspect = true;
    // Has to happen before start(), where Set_Language_Start reads the saved language to fill in
    // the texts.
    Language_First();
}

void Manager_Canvas::start() {
    // A level loaded straight, without the start screen (Level 31, tools), has no advert
    // service; the banner it would hide is not there either.
    if (AdmodADS::Instance) AdmodADS::Instance->Hidebaner();

    btn_Cancel_Rate_Game->add_listener([this] { Rate_Panel(0); });
    btn_Rate_Game->add_listener([this] { Rate_Game(); });

    Set_Btn_Language();
    Set_Btn_Language_Obj();
    Set_Language_Start();

    Set_Camera_Start();
    Set_Khung();

    // This is the count from before the current play, since Set_Result raises it only at the end.
    if (key("Count_Play") <= 3) anim_WatchVideo->set_trigger("1");

    // musicManager() goes through Manager_Level::Instance, so starting the track belongs inside
    // this check along with the fade.
    if (Manager_Level::Instance) {
        Manager_Level::Instance->Set_Fade_Out();
        musicManager().GamePlay(1);
    }

    // Whatever state the scene had it in, the result object ends up inactive here.
    // Delay_Result_GiamAm activates it again when there is a result to show.
    anim_Result->game_object().set_active(true);
    anim_Result->game_object().set_active(false);

    btn_Next->add_listener([this] { Set_Next_Level(); });
    btn_RePlay->add_listener([this] { Set_RePlay_Level(); });
    // The switches click as the other level buttons do, before sound itself switches.
    btn_Music->add_listener([this] { musicManager().Btn_GamePlay(); });
    btn_Sound->add_listener([this] { musicManager().Btn_GamePlay(); });
    btn_Music->add_listener([this] { Set_Music_GamePlay(); });
    btn_Sound->add_listener([this] { Set_Sound_GamePlay(); });
    btn_Pause->add_listener([this] { Set_Pause(1); });
    btn_ExitPause->add_listener([this] { Set_Pause(0); });
    btn_ReLoad->add_listener([this] { Set_RePlay_Level(); });
    btn_PanelExit_Exit->add_listener([this] { Set_Exit(3); });
    btn_PanelExit_Cancel->add_listener([this] { Set_Exit(2); });
    btn_ExitGame->add_listener([this] { Set_ExitGame_Fade(); });

    // The marks mean "off", so they show when the key is 0. The toggles keep the same sense
    // afterwards.
    off_Music->set_active(key("Music") == 0);
    off_Sound->set_active(key("Sound") == 0);
}

void Manager_Canvas::Set_Khung() {
    // These keep the addresses of the panel's own frames, so they must not be used after the panel
    // is gone.
    khung1 = &Predict::Instance->Frame(1);
    khung2 = &Predict::Instance->Frame(2);
    const auto& list = design_Predict->list_Predict;
    // Level 3 reads entry 2. Level 0 needs the separate test, because it would pass the size
    // comparison and then ask for entry -1.
    if (index_Level < 1 || static_cast<size_t>(index_Level) > list.size())
        throw std::runtime_error("Manager_Canvas: Design_Predict.list_Predict has no entry for level " +
                                 std::to_string(index_Level) + " (it has " + std::to_string(list.size()) + ")");
    const Design_Predict::Info& info = list[static_cast<size_t>(index_Level - 1)];
    Predict::Instance->Set_Pictures(info.predict1, info.predict2);
}

// ---------------------------------------------------------------- prediction

void Manager_Canvas::Set_Predict() {
    // Opens the prediction panel: the track pauses and game time stops, so whatever must still
    // move from here on has to run on real time.
    musicManager().GamePlay(2);
    runtime().clock().set_time_scale(0);
    // Opening the panel releases the lock, which allows one choice per opening.
    lock_Predict = false;
    // Set_Pause looks at this flag, so that closing the pause panel does not set the story going
    // behind an unanswered question.
    Checking_Predict = true;
    start_sequence("Set_Delay_Hand");
    Predict::Instance->Set_Front(true);
    panel_animator(*Predict::Instance).set_trigger("1");
    runtime().trace().emit("predict", {{"open", true}});
}

engine::Sequence Manager_Canvas::Set_Delay_Hand() {
    // Game time is at scale 0 here, so a wait in game time would not end. The question sound comes
    // after 0.5 s and the hand after 1.3 s in total.
    co_await engine::wait_real(0.5);
    musicManager().Start_Question();
    co_await engine::wait_real(0.8);
    Predict::Instance->Set_Hand();
}

void Manager_Canvas::Set_Btn_Predict(int index) {
    // The first press wins; later ones are ignored until Set_Predict opens the panel again.
    if (lock_Predict) return;
    lock_Predict = true;
    Checking_Predict = false;
    Predict& predict = *Predict::Instance;
    predict.Hide_Hint();
    musicManager().Choose();
    // Trigger numbers are not choice numbers: "1" has already opened the panel, so choice 2 fires
    // "2" and choice 1 fires "3".
    if (index == 2) {
        panel_animator(predict).set_trigger("2");
        index_Save_Predict = 2;
    } else if (index == 1) {
        panel_animator(predict).set_trigger("3");
        index_Save_Predict = 1;
    }
    runtime().trace().emit("choice", {{"index", index}});
    start_sequence("Delay_Predict_Out");
}

engine::Sequence Manager_Canvas::Delay_Predict_Out() {
    // Time is still frozen after the choice, so this wait also runs on real time. The track and
    // the story go on only when it ends.
    co_await engine::wait_real(1.5);
    Predict::Instance->Set_Front(false);
    musicManager().GamePlay(3);
    Set_Story_Time_Scale(1);  // a pause panel opened after the choice keeps the story still
    runtime().trace().emit("predict", {{"open", false}});
}

// The pace is recorded in every case but reaches the clock only if nothing holds time. With the
// pause panel open, a call with 0.5 leaves the clock stopped, and closing the panel later applies
// the 0.5.
void Manager_Canvas::Set_Story_Time_Scale(float scale) {
    story_Time_Scale = scale;
    if (!holds_time()) runtime().clock().set_time_scale(scale);
}

// ---------------------------------------------------------------- result

bool Manager_Canvas::is_right() const {
    const auto& list = data_Level->list_Result;
    // A level outside the list throws, so missing data is not mistaken for a wrong answer.
    if (index_Level < 1 || static_cast<size_t>(index_Level) > list.size())
        throw std::runtime_error("Manager_Canvas: Data_Level.list_Result has no entry for level " +
                                 std::to_string(index_Level) + " (it has " + std::to_string(list.size()) + ")");
    // Compares the choice last stored by Set_Btn_Predict, so the answer means something only after
    // the player has chosen. Level 4 is checked against entry 3.
    return index_Save_Predict == list[static_cast<size_t>(index_Level - 1)];
}

void Manager_Canvas::Set_Result() {
    // Once per play: a second call would advance the play position and the count again.
    if (lock_Set_Result) return;
    lock_Set_Result = true;

    // The new position is stored before the director is called, so a read of this key during that
    // call sees the advanced value.
    set_key("Level_Current", rules::plus_one(rules::read_count(runtime().store(), "Level_Current")));
    Manager_Level::Instance->Check_Result_Level();

    // The rating prompt opens once, on the first right answer with a count of 16 or more; Rate16
    // then keeps it away. A wrong answer at 16 shows the result at once and leaves the prompt for
    // a later play.
    if (key("Count_Play") < 16 || key("Rate16") != 0) {
        Delay_Result_GiamAm();
    } else if (is_right()) {
        set_key("Rate16", 1);
        musicManager().True_GamePlay();
        Rate_Panel(1);
    } else {
        Delay_Result_GiamAm();
    }

    // Raised after the branch above, so a result shown directly reads the old count, while one
    // that waits for the rating panel reads the new one.
    int count = rules::plus_one(rules::read_count(runtime().store(), "Count_Play"));
    set_key("Count_Play", count);
    FBAPI::Instance->PostEvent_String(std::to_string(count));
}

void Manager_Canvas::Rate_Panel(int index) {
    if (index == 1) {
        panel_RateGame->set_active(true);
        runtime().trace().emit("rate_prompt", {{"open", true}});
    } else if (index == 0) {
        // The result was held back for the prompt, so closing the panel has to schedule it;
        // otherwise the play would end without one.
        invoke("Delay_Result_GiamAm", 1.0);
        panel_RateGame->set_active(false);
        runtime().trace().emit("rate_prompt", {{"open", false}, {"rated", false}});
    }
}

void Manager_Canvas::Rate_Game() {
    // Goes on to the result just as a refusal does, but first records that the player chose to
    // rate.
    set_key("CheckRate", 1);
    FBAPI::Instance->Ratting();
    invoke("Delay_Result_GiamAm", 1.0);
    panel_RateGame->set_active(false);
    runtime().trace().emit("rate_prompt", {{"open", false}, {"rated", true}});
}

void Manager_Canvas::Delay_Result_GiamAm() {
    // For a result shown directly this is the count before the current play, so the plays with
    // counts 0, 1 and 2 get no banner and the fourth is the first that does.
    if (key("Count_Play") > 2) AdmodADS::Instance->ShowBaner();
    Predict::Instance->game_object().set_active(false);
    musicManager().GamePlay(4);
    // Both captions are hidden first, so that only the one matching the outcome is showing
    // afterwards.
    text_True->set_active(false);
    text_False->set_active(false);
    bool right = is_right();
    if (right) {
        ex_Win->set_active(true);
        musicManager().True_GamePlay();
        // Insight counts right answers in a row: each one adds 1, and a wrong answer sets it back
        // to 0.
        int insight = rules::plus_one(rules::read_count(runtime().store(), "Insight"));
        set_key("Insight", insight);
        // Only a strictly higher run counts as a record. With a best of 4, reaching 5 stores 5 and
        // calls the leaderboard, while reaching 4 again does neither. The key is written before
        // the call, which is given no score.
        if (rules::read_count(runtime().store(), "BestInsight") < insight) {
            set_key("BestInsight", insight);
            LeaderboardAndroid::Instance->AddScoreToLeaderboard_Custom();
        }
        text_True->set_active(true);
    } else {
        musicManager().False_GamePlay();
        set_key("Insight", 0);
        text_False->set_active(true);
    }
    // Read back from the store, so the text already includes the answer just given.
    text_Insight->set_value(std::to_string(key("Insight")));
    text_Best_Insight->set_value(std::to_string(rules::read_count(runtime().store(), "BestInsight")));
    runtime().trace().emit("result", {{"right", right}, {"insight", key("Insight")}, {"best", key("BestInsight")}});
    // Lets Set_Btn_Result accept a press for the result that is about to appear.
    lock_Result = false;
    anim_Result->game_object().set_active(true);
    anim_Result->set_trigger("1");
}

void Manager_Canvas::Set_Btn_Result(int /*index*/) {
    // Only the first press after a result appears fires the closing trigger; the lock opens again
    // with the next result.
    if (lock_Result) return;
    lock_Result = true;
    anim_Result->set_trigger("2");
}

void Manager_Canvas::Set_Next_Level() {
    musicManager().Btn_GamePlay();
    Manager_Level::Instance->Set_Play(true);
}

void Manager_Canvas::Set_RePlay_Level() {
    musicManager().Btn_GamePlay();
    // Every other scene change runs time again first; a replay pressed on the pause panel
    // would otherwise load the level with its timeline frozen.
    runtime().clock().set_time_scale(1);
    // The "level" prefix has five characters, which is the length level_of_scene skips when the
    // reloaded scene works out its number.
    runtime().load_scene("level" + std::to_string(index_Level));
}

void Manager_Canvas::Show_Admob() {
    // Counts 0 to 2 and 4 show nothing. Count 3 shows the interstitial if one is loaded and the
    // reel advert if not, and counts from 5 up go to the full banner.
    int count = key("Count_Play");
    if (count == 3) {
        AdmodADS& ads = *AdmodADS::Instance;
        if (ads.interstitial_loaded()) {
            ads.interstitial->show();
            // The loaded advert has just been used, so another is requested straight away for a
            // later showing.
            ads.RequestInterstitial();
        } else {
            ReelAds::Instance->ShowReelADS_Admob();
        }
    } else if (count >= 5) {
        AdmodADS::Instance->ShowFullBaner();
    }
}

// ---------------------------------------------------------------- camera framing

engine::Animator& Manager_Canvas::camera_rig() {
    // The rig is the Animator on the camera's parent, not on the camera itself. A missing camera,
    // parent or Animator throws, so callers get a usable reference.
    engine::Camera* cam = runtime().main_camera();
    if (!cam) throw std::runtime_error("Manager_Canvas: the level scene has no main camera");
    engine::Transform* parent = cam->transform().parent();
    engine::Animator* rig = parent ? parent->game_object().get_component<engine::Animator>() : nullptr;
    if (!rig)
        throw std::runtime_error("Manager_Canvas: the main camera '" + cam->game_object().path() +
                                 "' needs a parent with an Animator (the camera rig)");
    return *rig;
}

void Manager_Canvas::Set_Camera_Start() {
    // The rig is looked up inside the loop, so a level without framing commands does not need one.
    for (const rules::Anim_Command& c : rules::start_framing(index_Level, is_Aspect)) rules::apply(camera_rig(), c);
}

void Manager_Canvas::Set_Zoom_Camera(const engine::Ref<engine::Animator>& anim_Camera) {
    // The reset goes to the main camera's rig even when there is no zoom shot for this level. The
    // shot itself is applied to the animator passed in.
    camera_rig().set_integer("D_Int_6_15", 0);
    if (auto shot = rules::zoom_shot(index_Level, is_Aspect)) rules::apply(*anim_Camera, *shot);
}

void Manager_Canvas::Set_Camera_Level(int level, const engine::Ref<engine::Animator>& anim_Camera, int index) {
    // Both framing parameters are cleared on the rig before the shot is chosen, so the opening
    // framing is reset even if level_shot has nothing for this index.
    camera_rig().set_integer("D_Int_6_15", 0);
    camera_rig().set_integer("D_16_30", 0);
    if (auto shot = rules::level_shot(level, index, is_Aspect)) rules::apply(*anim_Camera, *shot);
}

// This and the two methods below fix the level number, so the shot is looked up for that level and
// not for index_Level.
void Manager_Canvas::Set_Camera_Level16(const engine::Ref<engine::Animator>& anim_Camera, int index) {
    Set_Camera_Level(16, anim_Camera, index);
}
void Manager_Canvas::Set_Camera_Level19(const engine::Ref<engine::Animator>& anim_Camera, int index) {
    Set_Camera_Level(19, anim_Camera, index);
}
void Manager_Canvas::Set_Camera_Level21(const engine::Ref<engine::Animator>& anim_Camera, int index) {
    Set_Camera_Level(21, anim_Camera, index);
}

// ---------------------------------------------------------------- languages

void Manager_Canvas::Language_First() {
    // 0 means that no language has been saved yet. Once one is stored, the system language no
    // longer matters, so the player's own choice survives later levels.
    if (key("Index_Language") != 0) return;
    set_key("Index_Language", rules::language_for_system(runtime().platform().system_language()));
}

void Manager_Canvas::Set_Btn_Language() {
    // The position in this array decides the saved number: btn_English is 0 and saves 1, btn_Korea
    // is 7 and saves 8. Reordering it would change what saved values mean. The order differs from
    // that of the fields in Language.
    const engine::Ref<engine::Button>* rows[] = {&btn_English, &btn_Spanish, &btn_Portug, &btn_VietNam,
                                                 &btn_Russia,  &btn_Thai,    &btn_Japan,  &btn_Korea};
    // i is captured by value because the listeners run long after the loop has ended.
    for (int i = 0; i < 8; ++i)
        (*rows[i])->add_listener([this, i] {
            musicManager().Btn_GamePlay();
            Set_Tick(i + 1);
        });
}

void Manager_Canvas::Set_Btn_Language_Obj() {
    btn_Language->add_listener([this] {
        musicManager().Btn_GamePlay();
        Set_Obj_Language(1);
    });
    btn_Language_Ok->add_listener([this] {
        musicManager().Btn_GamePlay();
        Set_Obj_Language(0);
    });
}

void Manager_Canvas::Set_Obj_Language(int index) { obj_language->set_active(index == 1); }

void Manager_Canvas::Set_Language_Start() {
    text_Predict = Predict::Instance->text_Predict;
    text_End1 = Predict::Instance->text_End1;
    text_End2 = Predict::Instance->text_End2;
    // The second argument picks the text: 1 for the question, 2 and 3 for the captions of the two
    // choices.
    text_Predict->set_value(Get_Text_Laguage(key("Index_Language"), 1));
    text_End1->set_value(Get_Text_Laguage(key("Index_Language"), 2));
    text_End2->set_value(Get_Text_Laguage(key("Index_Language"), 3));
    Check_Text_Tick();
}

std::string Manager_Canvas::Get_Text_Laguage(int index_Language, int index_Type) {
    // If the language or the text type is unknown, str_Current is left alone and the text found
    // last is returned.
    if (const Language::Predict* record = rules::language_record(*language, index_Language))
        if (const std::string* text = rules::language_text(*record, index_Type)) str_Current = *text;
    return str_Current;
}

engine::GameObject& Manager_Canvas::tick_of_row(int row) {
    // The rows are siblings under one parent, and row 0 belongs to language 1. The tick is each
    // row's second child, so adding a child in front of it would switch the wrong object.
    engine::Transform* list = english->parent();
    if (!list) throw std::runtime_error("Manager_Canvas: the language row 'english' needs a parent holding every row");
    engine::Transform& r = list->child(row);
    if (r.child_count() < 2)
        throw std::runtime_error("Manager_Canvas: language row '" + r.game_object().path() + "' has no tick (child 1)");
    return r.child(1).game_object();
}

void Manager_Canvas::clear_ticks() {
    engine::Transform* list = english->parent();
    if (!list) throw std::runtime_error("Manager_Canvas: the language row 'english' needs a parent holding every row");
    // Each child of the list goes through tick_of_row, which throws if there is no tick, so the
    // parent may hold language rows only.
    for (int i = 0; i < list->child_count(); ++i) tick_of_row(i).set_active(false);
}

void Manager_Canvas::Check_Text_Tick() {
    int n = key("Index_Language");
    // For a number without a name the label keeps its text, while the ticks are still cleared
    // below.
    if (const char* name = rules::language_name(n)) text_Language->set_value(name);
    clear_ticks();
    if (n >= 1 && n <= 8) tick_of_row(n - 1).set_active(true);
}

void Manager_Canvas::Set_Tick(int index) {
    clear_ticks();
    if (index >= 1 && index <= 8) {
        tick_of_row(index - 1).set_active(true);
        set_key("Index_Language", index);
    }
    // Rewrites the panel texts and ends in Check_Text_Tick, which sets the tick again from the
    // saved key. An index outside 1 to 8 therefore brings back the tick of the language already
    // saved.
    Set_Language_Start();
}

// ---------------------------------------------------------------- in-level panels

void Manager_Canvas::update() {
    if (runtime().input().key_down(engine::Key::Back)) Set_Exit(1);
}

void Manager_Canvas::Set_Pause(int enb) {
    musicManager().Btn_GamePlay();
    if (enb == 1) {
        musicManager().GamePlay(2);
        panel_Pause->set_active(true);
        anim_Pause->set_trigger("1");
        // Marks time as held, so a change of story pace while the panel is open is recorded but
        // does not restart the clock.
        is_Pause_Open = true;
        runtime().clock().set_time_scale(0);
        return;
    }
    // While the prediction panel waits, game time stays frozen; otherwise the story goes on
    // at the pace it is in now (a slow motion that ended meanwhile has ended).
    is_Pause_Open = false;
    if (!Checking_Predict) runtime().clock().set_time_scale(story_Time_Scale);
    anim_Pause->set_trigger("2");
    // The panel stays active for 0.36 s so that the animation fired by trigger "2" can be seen
    // before it is hidden.
    invoke("Delay_Dis_Pause_Panel", 0.36);
}

void Manager_Canvas::Delay_Dis_Pause_Panel() {
    // A level that began with music off may have no started track to resume, so a new one is drawn
    // in that case. With music still off, both calls do nothing.
    if (musicManager().check_Music)
        musicManager().GamePlay(3);
    else
        musicManager().GamePlay(1);
    panel_Pause->set_active(false);
}

// Index 1 opens the panel, 2 closes it and 3 quits; another value only makes the click sound. The
// Back key sends 1, and the panel's buttons send 2 and 3.
void Manager_Canvas::Set_Exit(int index) {
    musicManager().Btn_GamePlay();
    if (index == 1) {
        musicManager().GamePlay(2);
        panel_Exit->set_active(true);
        is_Exit_Open = true;
        runtime().clock().set_time_scale(0);
    } else if (index == 2) {
        is_Exit_Open = false;
        runtime().clock().set_time_scale(story_Time_Scale);
        musicManager().GamePlay(3);
        panel_Exit->set_active(false);
    } else if (index == 3) {
        runtime().platform().quit();
    }
}

void Manager_Canvas::Set_ExitGame_Fade() {
    anim_Btn_Exit_Game->set_trigger("1");
    Manager_Level& director = *Manager_Level::Instance;
    // The director's flags are set before the fade is started, so they are in place for whatever
    // the fade leads to.
    director.is_ExitGame = true;
    director.isGamePlay = false;
    director.isBack = true;
    musicManager().Btn_GamePlay();
    director.Set_Fade_In();
}

void Manager_Canvas::Set_Music_GamePlay() {
    // This canvas belongs to a level scene, so it passes Where::Level, and switching music on
    // brings back the level's track and not the menu music.
    musicManager().Set_Music_GamePlay(off_Music, MusicManager::Where::Level);
}

void Manager_Canvas::Set_Sound_GamePlay() { musicManager().Set_Sound_GamePlay(off_Sound); }

// ---------------------------------------------------------------- helpers

MusicManager& Manager_Canvas::musicManager() { return *Manager_Level::Instance->musicManager; }

int Manager_Canvas::key(const char* name) { return runtime().store().read(name); }

void Manager_Canvas::set_key(const char* name, int value) { rules::write_key(runtime().store(), name, value); }

// The names passed to invoke and start_sequence in this class, such as "Delay_Result_GiamAm" and
// "Delay_Predict_Out", have to stay the same as the strings registered here.
void Manager_Canvas::describe_type() {
    engine::describe<Manager_Canvas>("Manager_Canvas")
        .field("data_Level", &Manager_Canvas::data_Level)
        .field("is_Aspect", &Manager_Canvas::is_Aspect)
        .field("anim_WatchVideo", &Manager_Canvas::anim_WatchVideo)
        .field("anim_Result", &Manager_Canvas::anim_Result)
        .field("btn_RePlay", &Manager_Canvas::btn_RePlay)
        .field("btn_Next", &Manager_Canvas::btn_Next)
        .field("text_True", &Manager_Canvas::text_True)
        .field("text_False", &Manager_Canvas::text_False)
        .field("text_Insight", &Manager_Canvas::text_Insight)
        .field("text_Best_Insight", &Manager_Canvas::text_Best_Insight)
        .field("panel_RateGame", &Manager_Canvas::panel_RateGame)
        .field("btn_Rate_Game", &Manager_Canvas::btn_Rate_Game)
        .field("btn_Cancel_Rate_Game", &Manager_Canvas::btn_Cancel_Rate_Game)
        .field("ex_Win", &Manager_Canvas::ex_Win)
        .field("btn_Music", &Manager_Canvas::btn_Music)
        .field("btn_Sound", &Manager_Canvas::btn_Sound)
        .field("off_Music", &Manager_Canvas::off_Music)
        .field("off_Sound", &Manager_Canvas::off_Sound)
        .field("btn_Pause", &Manager_Canvas::btn_Pause)
        .field("btn_ReLoad", &Manager_Canvas::btn_ReLoad)
        .field("btn_ExitPause", &Manager_Canvas::btn_ExitPause)
        .field("panel_Pause", &Manager_Canvas::panel_Pause)
        .field("anim_Pause", &Manager_Canvas::anim_Pause)
        .field("anim_Btn_Exit_Game", &Manager_Canvas::anim_Btn_Exit_Game)
        .field("design_Predict", &Manager_Canvas::design_Predict)
        .field("panel_Exit", &Manager_Canvas::panel_Exit)
        .field("btn_PanelExit_Exit", &Manager_Canvas::btn_PanelExit_Exit)
        .field("btn_PanelExit_Cancel", &Manager_Canvas::btn_PanelExit_Cancel)
        .field("btn_ExitGame", &Manager_Canvas::btn_ExitGame)
        .field("english", &Manager_Canvas::english)
        .field("btn_English", &Manager_Canvas::btn_English)
        .field("btn_Spanish", &Manager_Canvas::btn_Spanish)
        .field("btn_Portug", &Manager_Canvas::btn_Portug)
        .field("btn_VietNam", &Manager_Canvas::btn_VietNam)
        .field("btn_Russia", &Manager_Canvas::btn_Russia)
        .field("btn_Thai", &Manager_Canvas::btn_Thai)
        .field("btn_Japan", &Manager_Canvas::btn_Japan)
        .field("btn_Korea", &Manager_Canvas::btn_Korea)
        .field("text_Language", &Manager_Canvas::text_Language)
        .field("language", &Manager_Canvas::language)
        .field("btn_Language", &Manager_Canvas::btn_Language)
        .field("btn_Language_Ok", &Manager_Canvas::btn_Language_Ok)
        .field("obj_language", &Manager_Canvas::obj_language)
        .op("Set_Predict", &Manager_Canvas::Set_Predict)
        .op("Set_Btn_Predict", &Manager_Canvas::Set_Btn_Predict)
        .op("Set_Result", &Manager_Canvas::Set_Result)
        .op("Rate_Panel", &Manager_Canvas::Rate_Panel)
        .op("Rate_Game", &Manager_Canvas::Rate_Game)
        .op("Delay_Result_GiamAm", &Manager_Canvas::Delay_Result_GiamAm)
        .op("Set_Btn_Result", &Manager_Canvas::Set_Btn_Result)
        .op("Set_Next_Level", &Manager_Canvas::Set_Next_Level)
        .op("Set_RePlay_Level", &Manager_Canvas::Set_RePlay_Level)
        .op("Show_Admob", &Manager_Canvas::Show_Admob)
        .op("Language_First", &Manager_Canvas::Language_First)
        .op("Set_Language_Start", &Manager_Canvas::Set_Language_Start)
        .op("Set_Tick", &Manager_Canvas::Set_Tick)
        .op("Set_Obj_Language", &Manager_Canvas::Set_Obj_Language)
        .op("Set_Pause", &Manager_Canvas::Set_Pause)
        .op("Delay_Dis_Pause_Panel", &Manager_Canvas::Delay_Dis_Pause_Panel)
        .op("Set_Exit", &Manager_Canvas::Set_Exit)
        .op("Set_ExitGame_Fade", &Manager_Canvas::Set_ExitGame_Fade)
        .op("Set_Music_GamePlay", &Manager_Canvas::Set_Music_GamePlay)
        .op("Set_Sound_GamePlay", &Manager_Canvas::Set_Sound_GamePlay)
        .sequence("Set_Delay_Hand", &Manager_Canvas::Set_Delay_Hand)
        .sequence("Delay_Predict_Out", &Manager_Canvas::Delay_Predict_Out)
        .add();
}

}  // namespace game
