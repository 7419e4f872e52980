#include "game/services/sdk/games_sdk.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/json_file.h"
#include "engine/io/replace_file.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/host.h"
#include "game/services/sdk/overlay_parts.h"
#include "game/texts/ui_texts.h"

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
    if (!board) return;
    engine::World& world = *board->world();
    world.runtime()->trace().emit("leaderboard_ui_close", {});
    world.destroy(*board);
}

constexpr engine::Vec2 kBoardSize{1000, 520};  // the board's picture; fits a 4:3 screen
constexpr size_t kMostRows = 3;                // what the board has room for

// The names the boards carry on the services, by id; other ids are shown spelled out.
std::string board_name(const std::string& key, int language) {
    if (key == "foresight_best_insight") return std::string(texts::ui_text("Best streak", language));
    std::string name = key;
    for (char& c : name)
        if (c == '_') c = ' ';
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// One board under the ids the platforms know it by: case and separators aside, an id is the
// same board ("foresight_best_insight" on Android, "foresight.best_insight" on iOS).
std::string board_key(const std::string& id) {
    std::string key = id;
    for (char& c : key) {
        if (c == '.' || c == '-' || c == ' ') c = '_';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

struct Row {
    std::string name;
    std::int64_t best;
};

// Each board once with its best score, in the order of their ids; an entry that holds no
// whole number is no score.
std::vector<Row> board_rows(const nlohmann::json& boards, int language) {
    std::vector<std::pair<std::string, std::int64_t>> merged;
    for (auto& [id, best] : boards.items()) {
        if (!best.is_number_integer()) continue;
        std::string key = board_key(id);
        auto it = std::find_if(merged.begin(), merged.end(), [&](auto& m) { return m.first == key; });
        if (it == merged.end()) merged.emplace_back(key, best.get<std::int64_t>());
        else it->second = std::max(it->second, best.get<std::int64_t>());
    }
    std::vector<Row> rows;
    for (auto& [key, best] : merged) {
        if (rows.size() == kMostRows) break;
        rows.push_back({board_name(key, language), best});
    }
    return rows;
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
            // Ids come from the scene; a byte that is not UTF-8 is replaced rather than thrown on.
            // Replaced whole, so a kill or a full disk mid-write keeps the old board.
            std::string error;
            if (!engine::replace_file(board_file(runtime),
                                      boards.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error))
                std::cerr << "LEADERBOARD: " << error << "; the score is not kept\n";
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
    std::vector<Row> rows = board_rows(boards, texts::current_language(runtime));
    nlohmann::json listed = nlohmann::json::array();
    for (const Row& r : rows) listed.push_back({{"name", r.name}, {"best", r.best}});
    runtime.trace().emit("leaderboard_ui", {{"boards", boards}, {"rows", listed}});
    if (engine::GameObject* old = host.game_object().find("Leaderboard_UI")) old->world()->destroy(*old);

    engine::GameObject& screen = host.game_object().create_child("Leaderboard_UI");
    parts::backdrop(screen, {0.1f, 0.13f, 0.24f, 0.95f});
    parts::picture(screen, "board", "sprites/services/board.svg", kBoardSize, {0, 0});
    parts::text(screen, "title", 80, {800, 110}, {0, 150}, "Leaderboard");

    float y = 30;
    for (size_t i = 0; i < rows.size(); ++i, y -= 110) {
        engine::GameObject& line = screen.create_child("line_" + std::to_string(i));
        line.transform().set_local_position({0, y, 0});
        auto& stripe = line.add_component<engine::Image>();
        stripe.size = {860, 96};
        stripe.tint = {0.96f, 0.92f, 0.84f, 1};
        parts::picture(line, "icon", "sprites/level_ui/icon_best.svg", {80, 80}, {-370, 0});
        parts::text(line, "name", 56, {540, 90}, {-50, 0}, "", rows[i].name, "left");
        parts::text(line, "score", 56, {180, 90}, {320, 0}, "", std::to_string(rows[i].best), "right");
    }
    if (rows.empty()) parts::text(screen, "line_0", 56, {800, 90}, {0, 0}, "No scores yet");

    // On the board's top-right corner, so every screen shape from 4:3 shows it.
    auto& button = parts::close_button(screen, "btn_Close_Leaderboard", {kBoardSize.x / 2 - 30, kBoardSize.y / 2 - 30});
    engine::Ref<engine::GameObject> handle = &screen;
    button.add_listener([handle] { close_board(handle); });
}

}  // namespace game::sdk
