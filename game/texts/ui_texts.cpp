/*
 * Holds the interface's wording as one table, a row per text and a column per language, and
 * answers lookups from it. The English column doubles as the key. Callers usually pair a lookup
 * with the current language, which comes from the saved setting or, failing that, from the system.
 */
#include "game/texts/ui_texts.h"

#include <array>

#include "engine/runtime/runtime.h"
#include "game/level_play/Rules.h"

namespace game::texts {

namespace {

using Row = std::array<std::string_view, kLanguages>;  // English first, then 2..8

// Built on first use and kept for the rest of the run. A row needs all eight strings in language
// order: a shorter one still compiles and leaves its last languages empty, which a lookup would
// return as they are.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"Paused", "Pausa", "Pausado", "Tạm dừng", "Пауза", "หยุดชั่วคราว", "一時停止", "일시 정지"},
        {"Language", "Idioma", "Idioma", "Ngôn ngữ", "Язык", "ภาษา", "言語", "언어"},
        {"Quit the game?", "¿Salir del juego?", "Sair do jogo?", "Thoát trò chơi?", "Выйти из игры?",
         "ออกจากเกมไหม?", "ゲームを終了しますか？", "게임을 종료할까요?"},
        {"Enjoying the stories?", "¿Te gustan las historias?", "Está gostando das histórias?",
         "Bạn có thích các câu chuyện?", "Нравятся истории?", "ชอบเรื่องราวไหม?", "お話は楽しめていますか？",
         "이야기가 마음에 드세요?"},
        {"Leaderboard", "Clasificación", "Classificação", "Bảng xếp hạng", "Таблица лидеров", "กระดานผู้นำ",
         "ランキング", "순위표"},
        {"Best streak", "Mejor racha", "Melhor sequência", "Chuỗi tốt nhất", "Лучшая серия", "สถิติต่อเนื่องสูงสุด",
         "最高連続記録", "최고 연속 기록"},
        {"No scores yet", "Aún no hay puntuaciones", "Ainda não há pontuações", "Chưa có điểm nào",
         "Пока нет результатов", "ยังไม่มีคะแนน", "まだスコアがありません", "아직 점수가 없습니다"},
        {"Advert", "Anuncio", "Anúncio", "Quảng cáo", "Реклама", "โฆษณา", "広告", "광고"},
        {"Video advert", "Anuncio en vídeo", "Anúncio em vídeo", "Quảng cáo video", "Видеореклама",
         "โฆษณาวิดีโอ", "動画広告", "동영상 광고"},
        {"Closes by itself in a few seconds", "Se cierra solo en unos segundos", "Fecha sozinho em alguns segundos",
         "Tự đóng sau vài giây", "Закроется само через несколько секунд", "จะปิดเองในไม่กี่วินาที",
         "数秒で自動的に閉じます", "몇 초 후 자동으로 닫힙니다"},
        {"Link copied", "Enlace copiado", "Link copiado", "Đã sao chép liên kết", "Ссылка скопирована",
         "คัดลอกลิงก์แล้ว", "リンクをコピーしました", "링크가 복사되었습니다"},
    };
    return rows;
}

}  // namespace

// The key must match the English column exactly, case and punctuation included. For "Language" in
// language 4 the row's index 3 gives "Ngôn ngữ". On a miss the result is the caller's own view,
// valid only as long as the string behind it.
std::string_view ui_text(std::string_view english, int language) {
    if (language < 1 || language > kLanguages) return english;
    for (const Row& row : table())
        if (row[0] == english) return row[static_cast<size_t>(language - 1)];
    return english;
}

// Collected once from the English column, in table order.
const std::vector<std::string_view>& ui_text_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> k;
        for (const Row& row : table()) k.push_back(row[0]);
        return k;
    }();
    return keys;
}

int current_language(engine::Runtime& runtime) {
    int saved = runtime.store().read("Index_Language");
    // A saved number outside 1..8 is treated as if none were saved, not clamped; without this
    // check it would make ui_text fall back to English.
    if (saved >= 1 && saved <= kLanguages) return saved;
    return rules::language_for_system(runtime.platform().system_language());
}

}  // namespace game::texts
