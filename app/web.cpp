#include "app/web.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/windowed.h"

namespace {

// Where the store lives: a folder the browser keeps in IndexedDB between visits.
constexpr const char* kDataDir = "/data";

app::Options g_options;
std::unique_ptr<app::WindowedGame> g_game;

// IndexedDB is written a whole folder at a time; a flush while a write is under way is
// written right after it, so the last flush always reaches the disk.
EM_JS(void, persist_data, (), {
    if (Module.persisting) { Module.persistAgain = true; return; }
    Module.persisting = true;
    FS.syncfs(false, function(err) {
        Module.persisting = false;
        if (err) console.error('STORE: cannot save to the browser storage: ' + err);
        if (Module.persistAgain) { Module.persistAgain = false; _foresight_persist(); }
    });
});

EM_JS(void, load_data_then_start, (const char* dir), {
    var path = UTF8ToString(dir);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.error('STORE: cannot read the browser storage: ' + err + '; starting fresh');
        _foresight_start();
    });
});

// Rate and share open their links in a new tab.
EM_JS(int, open_in_new_tab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});

EM_JS(void, tell_page_game_over, (const char* why), {
    if (Module.onGameOver) Module.onGameOver(UTF8ToString(why));
});

void frame() {
    if (g_game->step()) return;
    emscripten_cancel_main_loop();
    g_game.reset();  // closes the window and the audio device
    tell_page_game_over("");
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void foresight_persist() { persist_data(); }

EMSCRIPTEN_KEEPALIVE void foresight_start() {
    g_game = std::make_unique<app::WindowedGame>(g_options);
    if (!g_game->ok()) {
        std::fprintf(stderr, "foresight: %s\n", g_game->error().c_str());
        std::string why = g_game->error();
        g_game.reset();
        tell_page_game_over(why.c_str());
        return;
    }
    g_game->runtime().platform().link_opener = [](const std::string& url) { return open_in_new_tab(url.c_str()) != 0; };
    engine::Store& store = g_game->runtime().store();
    store.on_flush = [traced = std::move(store.on_flush)] {
        if (traced) traced();
        persist_data();
    };
    // The page's own frame callback paces the steps (0: at the display's rate).
    emscripten_set_main_loop(frame, 0, 0);
}

// The page's back gesture (and its Back button): the game's Back key, as Escape on a desktop.
EMSCRIPTEN_KEEPALIVE void foresight_back() {
    if (g_game) g_game->runtime().input().queue_key(engine::Key::Back);
}

}  // extern "C"

namespace app {

int run_in_browser(const Options& options) {
    g_options = options;
    if (g_options.runtime.data_dir.empty()) g_options.runtime.data_dir = kDataDir;
    load_data_then_start(g_options.runtime.data_dir.c_str());
    return 0;
}

}  // namespace app
