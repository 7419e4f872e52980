#include "game/services/sdk/games_sdk.h"

#include <fstream>
#include <iostream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/io/json_file.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/host.h"

namespace game::sdk {

namespace {

std::filesystem::path board_file(engine::Runtime& runtime) { return runtime.data_dir() / "leaderboard.json"; }

// {"<leaderboard id>": best score, …}; a missing file counts as empty. Any other file that is
// not such an object (a folder, unreadable, damaged, too deep) also counts as empty, is said
// once in one line, and is left as it is: `usable` turns false, so nothing overwrites it.
nlohmann::json read_boards(engine::Runtime& runtime, bool* usable = nullptr) {
    const std::filesystem::path file = board_file(runtime);
    if (usable) *usable = true;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return nlohmann::json::object();
    std::string why;
    try {
        nlohmann::json boards = engine::read_json_file(file, file.string());
        if (boards.is_object()) return boards;
        why = file.string() + ": expected an object of leaderboard ids and scores";
    } catch (const engine::JsonFileError& e) {
        why = e.what();
    }
    if (usable) *usable = false;
    static std::set<std::string> told;  // once per file and reason, not at every score
    if (told.insert(why).second) std::cerr << "LEADERBOARD: " << why << "; scores are shown empty and not kept\n";
    return nlohmann::json::object();
}

bool is_ios(engine::Runtime& runtime) { return runtime.platform().id() == engine::PlatformId::IOS; }

void close_board(engine::Ref<engine::GameObject> board) {
    if (board) board->world()->destroy(*board);
}

}  // namespace

void PlayGames::initialize(engine::Runtime& runtime, const ClientConfiguration&) { (void)Host::of(runtime); }

void PlayGames::activate(engine::Runtime& runtime) {
    if (!is_ios(runtime)) Host::of(runtime).play_games_active = true;
}

bool PlayGames::is_authenticated(engine::Runtime& runtime) { return Host::of(runtime).signed_in; }

void GameServices::authenticate(engine::Runtime& runtime, std::function<void(bool)> on_done) {
    Host& host = Host::of(runtime);
    engine::Ref<Host> handle = &host;
    bool ok = runtime.setting("signin", "ok") == "ok";
    host.post([handle, ok, done = std::move(on_done)] {
        if (!handle) return;
        handle->signed_in = ok;
        handle->runtime().trace().emit("signin", {{"ok", ok}});
        if (done) done(ok);
    });
}

bool GameServices::authenticated(engine::Runtime& runtime) { return Host::of(runtime).signed_in; }

void GameServices::report_score(engine::Runtime& runtime, std::int64_t score, const std::string& leaderboard_id,
                                std::function<void(bool)> on_done) {
    Host& host = Host::of(runtime);
    // The Android service takes a report signed in or not; the iOS one needs a player.
    bool accepted = host.play_games_active || host.signed_in;
    if (accepted) {
        runtime.trace().emit("score", {{"leaderboard", leaderboard_id}, {"score", score}});
        bool usable = true;
        nlohmann::json boards = read_boards(runtime, &usable);
        if (!boards.contains(leaderboard_id) || !boards[leaderboard_id].is_number_integer() ||
            boards[leaderboard_id].get<std::int64_t>() < score)
            boards[leaderboard_id] = score;
        std::error_code ec;
        std::filesystem::create_directories(runtime.data_dir(), ec);
        if (usable) {
            std::ofstream out(board_file(runtime), std::ios::trunc);
            // Ids come from the scene; a byte that is not UTF-8 is replaced rather than thrown on.
            if (out) out << boards.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        }
    }
    if (on_done) {
        engine::Ref<Host> handle = &host;
        host.post([handle, accepted, done = std::move(on_done)] {
            if (handle) done(accepted);
        });
    }
}

void GameServices::show_leaderboard_ui(engine::Runtime& runtime) {
    Host& host = Host::of(runtime);
    nlohmann::json boards = read_boards(runtime);
    runtime.trace().emit("leaderboard_ui", {{"boards", boards}});
    if (engine::GameObject* old = host.game_object().find("Leaderboard_UI")) old->world()->destroy(*old);

    engine::GameObject& screen = host.game_object().create_child("Leaderboard_UI");
    auto& back = screen.add_component<engine::Image>();
    back.size = {1920, 1080};
    back.tint = {0.1f, 0.15f, 0.25f, 0.95f};
    screen.add_component<engine::Button>().size = {1920, 1080};  // swallows taps meant for the game

    float y = 380;
    auto add_line = [&](const std::string& name, const std::string& value) {
        engine::GameObject& line = screen.create_child(name);
        line.transform().set_local_position({0, y, 0});
        auto& t = line.add_component<engine::Text>();
        t.font_size = 56;
        t.tint = {1, 1, 1, 1};
        t.box = {1400, 90};
        t.set_value_silently(value);
        y -= 100;
    };
    add_line("title", "Leaderboard");
    int index = 0;
    for (auto& [id, best] : boards.items()) add_line("line_" + std::to_string(index++), id + "   " + best.dump());
    if (boards.empty()) add_line("line_0", "No scores yet");

    engine::GameObject& close = screen.create_child("btn_Close_Leaderboard");
    close.transform().set_local_position({860, 440, 0});
    auto& cross = close.add_component<engine::Image>();
    cross.size = {120, 120};
    cross.tint = {0.9f, 0.9f, 0.9f, 1};
    auto& button = close.add_component<engine::Button>();
    button.size = {120, 120};
    engine::Ref<engine::GameObject> handle = &screen;
    button.add_listener([handle] { close_board(handle); });
}

}  // namespace game::sdk
