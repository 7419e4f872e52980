#include "engine/render/sdl_stretch.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 is chosen at run time where the processor has it; the browser build keeps SSE2 or plain C.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && (defined(__GNUC__) || defined(__clang__))
#define FORESIGHT_STRETCH_AVX2 1
#include <immintrin.h>
#endif

namespace engine::sdl {

namespace {
// Rows stretched at a time, into a kept strip the screen's width.
constexpr int kStripRows = 64;
// SDL's fixed point: 16 bits of position, 7 of interpolation weight.
constexpr int kPrecision = 7;
constexpr int kFracOne = 1 << kPrecision;

// Where SDL starts sampling and how far it steps, per destination pixel (its scaler data).
struct Axis {
    int start, step;
};
Axis axis(int src_n, int dst_n) {
    int step = static_cast<int>((static_cast<Uint32>(src_n) << 16) / static_cast<Uint32>(dst_n));
    int x0 = 1 << 15;
    long long t0 = static_cast<long long>(step) * (x0 >> 16);
    long long t1 = static_cast<long long>(step) * (x0 & 0xFFFF);
    x0 = static_cast<int>(t0 + ((t1 + 0x8000) >> 16));
    x0 -= 1 << 15;
    return {x0, step};
}

// One destination column or row: the first of the two source pixels it reads and the
// weight of the second, as SDL's padding rules give them.
struct Tap {
    int index, frac;
};
Tap column_tap(const Axis& a, int i, int src_n) {
    int fp = a.start + i * a.step;
    if (fp < 0) return {0, 0};
    int index = static_cast<int>(static_cast<Uint32>(fp) >> 16);
    if (index > src_n - 2) return {src_n - 2, kFracOne};
    return {index, (fp >> (16 - kPrecision)) & (kFracOne - 1)};
}
// Rows pad differently: before the first, the first row alone; past the last, the last alone.
struct RowTap {
    int index, frac;
    bool pad;
};
bool stretchable(int src_w, int src_h, int dst_w, int dst_h, SDL_Rect part) {
    if (src_w < 2 || src_h < 1 || dst_w < 1 || dst_h < 1 || src_w > 65535 || src_h > 65535 || dst_w > 65535 || dst_h > 65535)
        return false;
    return part.x >= 0 && part.y >= 0 && part.w > 0 && part.h > 0 && part.x + part.w <= dst_w && part.y + part.h <= dst_h;
}
RowTap row_tap(const Axis& a, int i, int src_n) {
    int fp = a.start + i * a.step;
    if (fp < 0) return {0, 0, true};
    int index = static_cast<int>(static_cast<Uint32>(fp) >> 16);
    if (index > src_n - 2) return {src_n - 1, 0, true};
    return {index, (fp >> (16 - kPrecision)) & (kFracOne - 1), false};
}
}  // namespace

namespace {
// One call of stretch_part, its taps worked out.
struct Stretch {
    const Uint8* in;
    int src_w, src_h, src_pitch, dst_w, dst_h;
    Axis ax, ay;
    SDL_Rect part;
    bool flip_x, flip_y;
    void* out;
    int out_pitch;

    Tap column(int j) const {
        const int x = part.x + j;
        return column_tap(ax, flip_x ? dst_w - 1 - x : x, src_w);
    }
    RowTap row(int r) const {
        const int y = part.y + r;
        return row_tap(ay, flip_y ? dst_h - 1 - y : y, src_h);
    }
    const Uint8* source_row(int index) const { return in + static_cast<size_t>(index) * static_cast<size_t>(src_pitch); }
    Uint32* out_row(int r) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<size_t>(r) * static_cast<size_t>(out_pitch));
    }
};

// SDL's arithmetic a channel at a time: both rows weighed, then the two columns.
void stretch_plain(const Stretch& s) {
    thread_local std::vector<Tap> columns;
    columns.resize(static_cast<size_t>(s.part.w));
    for (int j = 0; j < s.part.w; ++j) columns[static_cast<size_t>(j)] = s.column(j);
    for (int r = 0; r < s.part.h; ++r) {
        const RowTap t = s.row(r);
        const Uint8* row0 = s.source_row(t.index);
        const Uint8* row1 = t.pad ? row0 : row0 + s.src_pitch;
        const int fh0 = t.frac, fh1 = kFracOne - t.frac;
        Uint32* o = s.out_row(r);
        for (int j = 0; j < s.part.w; ++j) {
            const Tap c = columns[static_cast<size_t>(j)];
            const Uint8* a = row0 + static_cast<size_t>(c.index) * 4;
            const Uint8* b = row1 + static_cast<size_t>(c.index) * 4;
            Uint8 px[4];
            for (int ch = 0; ch < 4; ++ch) {
                int v0 = a[ch] * fh1 + b[ch] * fh0, v1 = a[ch + 4] * fh1 + b[ch + 4] * fh0;
                px[ch] = static_cast<Uint8>((v0 * (kFracOne - c.frac) + v1 * c.frac) >> (kPrecision * 2));
            }
            std::memcpy(&o[j], px, 4);
        }
    }
}

#if defined(__SSE2__)
// SDL's SSE2 arithmetic: both rows weighed in 16 bits, then the two columns in 32.
// The rows are weighed once per source column this row reads (neighbouring pixels of
// a grown picture read the same ones), then each pixel weighs its two columns.
void stretch_sse2(const Stretch& s) {
    struct Column {
        __m128i weights;  // (1 - frac, frac) for each channel, as SDL's SSE2 path lays them out
        int index;
    };
    thread_local std::vector<Column> columns;
    thread_local std::vector<Sint16> weighed;  // a row's two source rows weighed, per column
    columns.resize(static_cast<size_t>(s.part.w));
    for (int j = 0; j < s.part.w; ++j) {
        const Tap t = s.column(j);
        const short f = static_cast<short>(t.frac), f2 = static_cast<short>(kFracOne - t.frac);
        columns[static_cast<size_t>(j)] = {_mm_set_epi16(f, f2, f, f2, f, f2, f, f2), t.index};
    }
    const int first = std::min(columns.front().index, columns.back().index);
    const int last = std::max(columns.front().index, columns.back().index) + 1;  // the second column read
    weighed.resize(static_cast<size_t>(last - first + 2) * 8);
    const __m128i zero = _mm_setzero_si128();
    for (int r = 0; r < s.part.h; ++r) {
        const RowTap t = s.row(r);
        const Uint8* row0 = s.source_row(t.index);
        const Uint8* row1 = t.pad ? row0 : row0 + s.src_pitch;
        const int fh0 = t.frac, fh1 = kFracOne - t.frac;
        Uint32* o = s.out_row(r);
        const __m128i vh0 = _mm_set1_epi16(static_cast<short>(fh0)), vh1 = _mm_set1_epi16(static_cast<short>(fh1));
        Sint16* v = weighed.data();
        for (int c = first; c <= last; c += 2) {
            __m128i a, b;
            if (c < last) {
                a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + static_cast<size_t>(c) * 4));
                b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + static_cast<size_t>(c) * 4));
            } else {  // one column left: the one after it may be past the row
                Uint32 p0, p1;
                std::memcpy(&p0, row0 + static_cast<size_t>(c) * 4, 4);
                std::memcpy(&p1, row1 + static_cast<size_t>(c) * 4, 4);
                a = _mm_cvtsi32_si128(static_cast<int>(p0));
                b = _mm_cvtsi32_si128(static_cast<int>(p1));
            }
            __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), vh1), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), vh0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(v + static_cast<size_t>(c - first) * 4), k);
        }
        auto pixel = [&](const Column& c) {
            __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + static_cast<size_t>(c.index - first) * 4));
            __m128i m = _mm_madd_epi16(_mm_unpacklo_epi16(k, _mm_unpackhi_epi64(k, k)), c.weights);
            return _mm_srli_epi32(m, kPrecision * 2);
        };
        int j = 0;
        for (; j + 1 < s.part.w; j += 2) {
            __m128i d = _mm_packs_epi32(pixel(columns[static_cast<size_t>(j)]), pixel(columns[static_cast<size_t>(j) + 1]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o + j), _mm_packus_epi16(d, d));
        }
        if (j < s.part.w) {
            __m128i d = pixel(columns[static_cast<size_t>(j)]);
            d = _mm_packs_epi32(d, d);
            o[j] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(d, d)));
        }
    }
}
#endif

#if defined(FORESIGHT_STRETCH_AVX2)
// Columns x..x+3 of both rows weighed by the rows (in 16 bits, as SDL does).
__attribute__((target("avx2"))) inline __m256i weigh4(const Uint8* row0, const Uint8* row1, int x, __m256i vh0, __m256i vh1) {
    const size_t at = static_cast<size_t>(x) * 4;
    const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + at)));
    const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + at)));
    return _mm256_add_epi16(_mm256_mullo_epi16(a, vh1), _mm256_mullo_epi16(b, vh0));
}
// Pixels j and j + 1, a lane each, as 32-bit channels.
__attribute__((target("avx2"))) inline __m256i two(const Sint16* pairs, const int* at, const Sint16* weights, size_t j) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + at[j]));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + at[j + 1]));
    const __m256i k = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + j * 8));
    return _mm256_srli_epi32(_mm256_madd_epi16(k, f), kPrecision * 2);
}

// The same arithmetic as the SSE2 form, eight pixels at a time. Each source column a row
// reads is weighed by the two rows and kept beside the next column's, channel by channel
// (the pair a pixel between them weighs), so a pixel is one multiply-add of its pair.
__attribute__((target("avx2"))) void stretch_avx2(const Stretch& s) {
    thread_local std::vector<Sint16> weights;  // per pixel: (1 - frac, frac) for each channel
    thread_local std::vector<int> at;          // per pixel: where its pair starts in `pairs`
    thread_local std::vector<Sint16> pairs;    // per source column read: it and the next, weighed by the rows
    const size_t w = static_cast<size_t>(s.part.w);
    weights.resize(w * 8);
    at.resize(w);
    int first = s.src_w, last = 0;
    for (size_t j = 0; j < w; ++j) {
        const Tap t = s.column(static_cast<int>(j));
        for (int ch = 0; ch < 4; ++ch) {
            weights[j * 8 + static_cast<size_t>(ch) * 2] = static_cast<Sint16>(kFracOne - t.frac);
            weights[j * 8 + static_cast<size_t>(ch) * 2 + 1] = static_cast<Sint16>(t.frac);
        }
        at[j] = t.index;
        first = std::min(first, t.index);
        last = std::max(last, t.index + 1);  // the second column read
    }
    for (int& a : at) a = (a - first) * 8;
    pairs.resize(static_cast<size_t>(last - first) * 8);
    Sint16* p = pairs.data();
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int r = 0; r < s.part.h; ++r) {
        const RowTap t = s.row(r);
        const Uint8* row0 = s.source_row(t.index);
        const Uint8* row1 = t.pad ? row0 : row0 + s.src_pitch;
        const int fh0 = t.frac, fh1 = kFracOne - t.frac;
        const __m256i vh0 = _mm256_set1_epi16(static_cast<short>(fh0)), vh1 = _mm256_set1_epi16(static_cast<short>(fh1));
        int c = first;
        for (; c + 4 <= last; c += 4) {  // pairs c..c+3 read columns c..c+4
            const __m256i k0 = weigh4(row0, row1, c, vh0, vh1), k1 = weigh4(row0, row1, c + 1, vh0, vh1);
            const __m256i lo = _mm256_unpacklo_epi16(k0, k1), hi = _mm256_unpackhi_epi16(k0, k1);  // pairs c, c+2 | c+1, c+3
            Sint16* to = p + static_cast<size_t>(c - first) * 8;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permute2x128_si256(lo, hi, 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 16), _mm256_permute2x128_si256(lo, hi, 0x31));
        }
        for (; c < last; ++c) {
            Sint16* to = p + static_cast<size_t>(c - first) * 8;
            for (size_t ch = 0; ch < 4; ++ch) {
                const size_t x = static_cast<size_t>(c) * 4 + ch;
                to[ch * 2] = static_cast<Sint16>(row0[x] * fh1 + row1[x] * fh0);
                to[ch * 2 + 1] = static_cast<Sint16>(row0[x + 4] * fh1 + row1[x + 4] * fh0);
            }
        }
        Uint32* o = s.out_row(r);
        const Sint16* f = weights.data();
        const int* x = at.data();
        size_t j = 0;
        for (; j + 8 <= w; j += 8) {
            const __m256i d0 = _mm256_packs_epi32(two(p, x, f, j), two(p, x, f, j + 2));
            const __m256i d1 = _mm256_packs_epi32(two(p, x, f, j + 4), two(p, x, f, j + 6));
            const __m256i d = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(d0, d1), order);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + j), d);
        }
        for (; j < w; ++j) {
            const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x[j]));
            const __m128i fj = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + j * 8));
            __m128i d = _mm_srli_epi32(_mm_madd_epi16(k, fj), kPrecision * 2);
            d = _mm_packs_epi32(d, d);
            o[j] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(d, d)));
        }
    }
}
#endif

StretchPath best_path() {
#if defined(FORESIGHT_STRETCH_AVX2)
    if (__builtin_cpu_supports("avx2")) return StretchPath::Avx2;
#endif
#if defined(__SSE2__)
    return StretchPath::Sse2;
#else
    return StretchPath::Plain;
#endif
}
std::atomic<StretchPath> path{best_path()};
}  // namespace

std::vector<StretchPath> stretch_paths() {
    std::vector<StretchPath> out{StretchPath::Plain};
#if defined(__SSE2__)
    out.push_back(StretchPath::Sse2);
#endif
#if defined(FORESIGHT_STRETCH_AVX2)
    if (__builtin_cpu_supports("avx2")) out.push_back(StretchPath::Avx2);
#endif
    return out;
}

StretchPath stretch_path() { return path.load(std::memory_order_relaxed); }

void use_stretch_path(StretchPath p) {
    const std::vector<StretchPath> can = stretch_paths();
    if (std::find(can.begin(), can.end(), p) != can.end()) path.store(p, std::memory_order_relaxed);
}

SDL_Rect stretch_reads_inside(int src_w, int src_h, int dst_w, int dst_h, SDL_Rect inside, bool flip_x, bool flip_y) {
    if (src_w < 2 || src_h < 1 || dst_w < 1 || dst_h < 1 || src_w > 65535 || src_h > 65535 || dst_w > 65535 || dst_h > 65535) return {};
    // Taps run one way along each axis, so the pixels that read inside are one run of each.
    auto run = [](int n, auto reads_inside, int& from, int& to) {
        from = to = 0;
        for (int i = 0; i < n; ++i)
            if (reads_inside(i)) {
                if (to == 0) from = i;
                to = i + 1;
            } else if (to > 0) {
                break;
            }
    };
    const Axis ax = axis(src_w, dst_w), ay = axis(src_h, dst_h);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    run(dst_w, [&](int x) {
        const Tap t = column_tap(ax, flip_x ? dst_w - 1 - x : x, src_w);
        return t.index >= inside.x && t.index + 1 < inside.x + inside.w;
    }, x0, x1);
    run(dst_h, [&](int y) {
        const RowTap t = row_tap(ay, flip_y ? dst_h - 1 - y : y, src_h);
        return t.index >= inside.y && t.index + (t.pad ? 0 : 1) < inside.y + inside.h;
    }, y0, y1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool stretch_part(const void* src, int src_w, int src_h, int src_pitch, int dst_w, int dst_h, SDL_Rect part, bool flip_x,
                  bool flip_y, void* out, int out_pitch) {
    if (!stretchable(src_w, src_h, dst_w, dst_h, part)) return false;
    const Stretch s{static_cast<const Uint8*>(src), src_w, src_h, src_pitch, dst_w, dst_h, axis(src_w, dst_w), axis(src_h, dst_h),
                    part, flip_x, flip_y, out, out_pitch};
    switch (stretch_path()) {
#if defined(FORESIGHT_STRETCH_AVX2)
        case StretchPath::Avx2: stretch_avx2(s); break;
#endif
#if defined(__SSE2__)
        case StretchPath::Sse2: stretch_sse2(s); break;
#endif
        default: stretch_plain(s); break;
    }
    return true;
}

#if defined(FORESIGHT_STRETCH_AVX2)
namespace {
// A row's whole tiles of 32 pixels (`whole` pixels) and-ed into `all` and or-ed into `any`.
__attribute__((target("avx2"))) void sort_tiles_avx2(const Uint32* p, int whole, Uint32* all, Uint32* any) {
    for (int x = 0; x < whole; x += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + x)), o = a;
        for (int c = 8; c < 32; c += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + x + c));
            a = _mm256_and_si256(a, v);
            o = _mm256_or_si256(o, v);
        }
        __m128i a4 = _mm_and_si128(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
        __m128i o4 = _mm_or_si128(_mm256_castsi256_si128(o), _mm256_extracti128_si256(o, 1));
        a4 = _mm_and_si128(a4, _mm_shuffle_epi32(a4, _MM_SHUFFLE(1, 0, 3, 2)));
        a4 = _mm_and_si128(a4, _mm_shuffle_epi32(a4, _MM_SHUFFLE(2, 3, 0, 1)));
        o4 = _mm_or_si128(o4, _mm_shuffle_epi32(o4, _MM_SHUFFLE(1, 0, 3, 2)));
        o4 = _mm_or_si128(o4, _mm_shuffle_epi32(o4, _MM_SHUFFLE(2, 3, 0, 1)));
        all[x / 32] &= static_cast<Uint32>(_mm_cvtsi128_si32(a4));
        any[x / 32] |= static_cast<Uint32>(_mm_cvtsi128_si32(o4));
    }
}
}  // namespace
#endif

namespace {
// A row's whole tiles of 32 pixels (`whole` pixels) and-ed into `all` and or-ed into `any`.
void sort_tiles(const Uint32* p, int whole, Uint32* all, Uint32* any) {
#if defined(FORESIGHT_STRETCH_AVX2)
    if (stretch_path() == StretchPath::Avx2) return sort_tiles_avx2(p, whole, all, any);
#endif
#if defined(__SSE2__)
    for (int x = 0; x < whole; x += 32) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)), o = a;
        for (int c = 4; c < 32; c += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + c));
            a = _mm_and_si128(a, v);
            o = _mm_or_si128(o, v);
        }
        a = _mm_and_si128(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(1, 0, 3, 2)));
        a = _mm_and_si128(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 3, 0, 1)));
        o = _mm_or_si128(o, _mm_shuffle_epi32(o, _MM_SHUFFLE(1, 0, 3, 2)));
        o = _mm_or_si128(o, _mm_shuffle_epi32(o, _MM_SHUFFLE(2, 3, 0, 1)));
        all[x / 32] &= static_cast<Uint32>(_mm_cvtsi128_si32(a));
        any[x / 32] |= static_cast<Uint32>(_mm_cvtsi128_si32(o));
    }
#else
    for (int x = 0; x < whole; ++x) {
        all[x / 32] &= p[x];
        any[x / 32] |= p[x];
    }
#endif
}
Uint32* row_at(void* at, int pitch, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(at) + static_cast<size_t>(y) * pitch); }
}  // namespace

// The strip's columns sorted, a tile at a time, into runs of opaque pixels, of pixels that
// show nothing, and the rest, which is copied into the see-through strip. Tiles already known
// (left out, or read only from opaque pixels) are not looked at.
void Stretcher::sort_columns(Job& j, bool copy_blended) {
    constexpr int kTile = 32;
    const int w = j.rows.w, h = j.rows.h;
    // Each tile's pixels and-ed and or-ed together, a row at a time (the strip is read in order).
    const size_t tiles = j.tiles.size();
    thread_local std::vector<Uint32> all, any;
    all.assign(tiles, ~0u);
    any.assign(tiles, 0u);
    for (size_t t0 = 0; t0 < tiles;) {
        if (j.tiles[t0] != Tile::Unknown) {
            ++t0;
            continue;
        }
        size_t t1 = t0;
        while (t1 < tiles && j.tiles[t1] == Tile::Unknown) ++t1;
        const int x0 = static_cast<int>(t0) * kTile, x1 = std::min(w, static_cast<int>(t1) * kTile);
        const int whole = (x1 - x0) / kTile * kTile;  // the columns in whole tiles
        for (int y = 0; y < h; ++y) {
            const Uint32* p = row_at(j.out, j.out_pitch, y) + x0;
            sort_tiles(p, whole, all.data() + t0, any.data() + t0);
            for (int x = whole; x < x1 - x0; ++x) {
                all[t0 + static_cast<size_t>(x / kTile)] &= p[x];
                any[t0 + static_cast<size_t>(x / kTile)] |= p[x];
            }
        }
        t0 = t1;
    }
    for (size_t t = 0; t < tiles; ++t) {
        const int x = static_cast<int>(t) * kTile, end = std::min(w, x + kTile);
        const Run::Kind kind = j.tiles[t] == Tile::Skipped  ? Run::Clear
                               : j.tiles[t] == Tile::Opaque ? Run::Opaque
                               : (all[t] >> 24) == 255      ? Run::Opaque
                               : (any[t] >> 24) == 0        ? Run::Clear
                                                            : Run::Blended;
        if (!j.runs.empty() && j.runs.back().kind == kind)
            j.runs.back().x1 = end;
        else
            j.runs.push_back({x, end, kind});
    }
    if (copy_blended)
        for (const Run& run : j.runs)
            if (run.kind == Run::Blended)
                for (int y = 0; y < h; ++y)
                    std::memcpy(row_at(j.blend_out, j.blend_pitch, y) + run.x0, row_at(j.out, j.out_pitch, y) + run.x0,
                                static_cast<size_t>(run.x1 - run.x0) * 4);
}

#if defined(FORESIGHT_STRETCH_AVX2)
namespace {
// The blends' SSE2 arithmetic below, eight pixels at a time; the pixels done.
__attribute__((target("avx2"))) __m256i div255_avx2(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}
__attribute__((target("avx2"))) __m256i tinted_avx2(__m256i s16, __m256i d16, __m256i mod) {
    const __m256i m = div255_avx2(_mm256_mullo_epi16(s16, mod));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i pre = div255_avx2(_mm256_mullo_epi16(m, a));
    return _mm256_add_epi16(pre, div255_avx2(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), d16)));
}
__attribute__((target("avx2"))) int blend_tinted_avx2(const Uint32* src, Uint32* frame, int n, SDL_Color tint) {
    const __m256i zero = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i mod = _mm256_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b,
                                         tint.a, tint.r, tint.g, tint.b);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame + i));
        const __m256i lo = tinted_avx2(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), mod);
        const __m256i hi = tinted_avx2(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), mod);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame + i), _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb));
    }
    return i;
}
__attribute__((target("avx2"))) __m256i untinted_avx2(__m256i s16, __m256i d16) {
    const __m256i top = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i sa = _mm256_or_si256(a, top), da = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, sa), 8), _mm256_srli_epi16(_mm256_mullo_epi16(d16, da), 8));
}
__attribute__((target("avx2"))) int blend_untinted_avx2(const Uint32* src, const Uint32* under, Uint32* out, int n) {
    const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        const __m256i lo = untinted_avx2(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero));
        const __m256i hi = untinted_avx2(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero));
        __m256i mixed = _mm256_packus_epi16(lo, hi);
        const __m256i alpha = _mm256_and_si256(sp, amask);
        mixed = _mm256_blendv_epi8(mixed, sp, _mm256_cmpeq_epi32(alpha, amask));
        mixed = _mm256_blendv_epi8(mixed, dp, _mm256_cmpeq_epi32(alpha, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mixed);
    }
    return i;
}
}  // namespace
#endif

void blend_tinted(const Uint32* src, Uint32* frame, int n, SDL_Color tint) {
    int i = 0;
#if defined(FORESIGHT_STRETCH_AVX2)
    if (stretch_path() == StretchPath::Avx2) i = blend_tinted_avx2(src, frame, n, tint);
#endif
#if defined(__SSE2__)
    // x / 255 exactly for x up to 255 × 255: (x × 0x8081) >> 23.
    const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i mod = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, magic), 7); };
    auto two = [&](__m128i s16, __m128i d16) {  // two pixels, a channel in 16 bits
        const __m128i m = div255(_mm_mullo_epi16(s16, mod));  // tinted, alpha too
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i pre = div255(_mm_mullo_epi16(m, a));  // by its alpha
        return _mm_add_epi16(pre, div255(_mm_mullo_epi16(_mm_sub_epi16(k255, a), d16)));
    };
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i));
        const __m128i lo = two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + i), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 sp = src[i], dp = frame[i];
        const Uint32 a = (sp >> 24) * tint.a / 255;
        auto channel = [&](int shift, Uint8 m) {
            const Uint32 c = ((sp >> shift) & 255) * m / 255 * a / 255;
            return (c + (255 - a) * ((dp >> shift) & 255) / 255) << shift;
        };
        frame[i] = channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
    }
}

void blend_untinted(const Uint32* src, const Uint32* under, Uint32* out, int n) {
    int i = 0;
#if defined(FORESIGHT_STRETCH_AVX2)
    if (stretch_path() == StretchPath::Avx2) i = blend_untinted_avx2(src, under, out, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), top = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto two = [&](__m128i s16, __m128i d16) {  // two pixels, a channel in 16 bits
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sa = _mm_or_si128(a, top), da = _mm_xor_si128(a, ff);  // alpha's own channel by 255
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sa), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, da), 8));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        const __m128i lo = two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        __m128i mixed = _mm_packus_epi16(lo, hi);
        const __m128i alpha = _mm_and_si128(sp, amask);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, amask);
        mixed = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
    }
#endif
    for (; i < n; ++i) {
        const Uint32 sp = src[i], dp = under[i], a = sp >> 24;
        if (a == 0) {
            out[i] = dp;
            continue;
        }
        if (a == 255) {
            out[i] = sp;
            continue;
        }
        Uint32 v = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const Uint32 m = shift == 24 ? 255 : a;
            v |= ((((sp >> shift) & 255) * m >> 8) + (((dp >> shift) & 255) * (255 - a) >> 8)) << shift;
        }
        out[i] = v;
    }
}

Opacity::Kind Opacity::of(SDL_Texture* texture, const Uint8* pixels, int pitch, int w, int h, int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(w, x1);
    y1 = std::min(h, y1);
    if (x1 <= x0 || y1 <= y0) return Mixed;
    if (texture != last_ || !last_map_) {
        last_map_ = &maps_[texture];
        last_ = texture;
    }
    Map& m = *last_map_;
    if (m.w != w || m.h != h) {
        m.w = w;
        m.h = h;
        m.cols = (w + kBlock - 1) / kBlock;
        m.rows = (h + kBlock - 1) / kBlock;
        m.blocks.assign(static_cast<size_t>(m.cols) * static_cast<size_t>(m.rows), Unknown);
    }
    bool clear = true, opaque = true;
    for (int by = y0 / kBlock; by <= (y1 - 1) / kBlock; ++by)
        for (int bx = x0 / kBlock; bx <= (x1 - 1) / kBlock; ++bx) {
            Kind& k = m.blocks[static_cast<size_t>(by) * static_cast<size_t>(m.cols) + static_cast<size_t>(bx)];
            if (k == Unknown) {
                Uint32 all = ~0u, any = 0;
                const int xe = std::min(w, (bx + 1) * kBlock), ye = std::min(h, (by + 1) * kBlock);
                for (int y = by * kBlock; y < ye; ++y) {
                    const auto* r = reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch));
                    for (int x = bx * kBlock; x < xe; ++x) {
                        all &= r[x];
                        any |= r[x];
                    }
                }
                k = (all >> 24) == 255 ? Opaque : (any >> 24) == 0 ? Clear : Mixed;
            }
            clear = clear && k == Clear;
            opaque = opaque && k == Opaque;
            if (!clear && !opaque) return Mixed;
        }
    return clear ? Clear : Opaque;
}

void Opacity::forget(const std::vector<SDL_Texture*>& released, bool everything) {
    last_ = nullptr;
    last_map_ = nullptr;
    if (everything) {
        maps_.clear();
        return;
    }
    for (SDL_Texture* t : released) maps_.erase(t);
}

bool Covered::all(int x0, int y0, int x1, int y1) const {
    if (!bits || x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) return false;
    const int cx1 = (x1 - 1) / cell, cy1 = (y1 - 1) / cell;
    if (cx1 >= cols || cy1 >= rows) return false;
    for (int cy = y0 / cell; cy <= cy1; ++cy)
        for (int cx = x0 / cell; cx <= cx1; ++cx) {
            const size_t bit = static_cast<size_t>(cy) * static_cast<size_t>(cols) + static_cast<size_t>(cx);
            if (!((bits[bit / 64] >> (bit % 64)) & 1)) return false;
        }
    return true;
}

// A see-through picture at its own size: the rectangle `part` of `s` (of `texture`), at `at`
// on the frame, blended here over the frame's pixels read back a strip at a time, its tiles
// with nothing showing or covered by later draws left as they are.
bool Stretcher::blend_as_is(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& part, SDL_Point at, SDL_Color tint,
                            const Covered* covered, bool kept) {
    constexpr int kTile = 32;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Texture* frame = strip(SDL_PIXELFORMAT_RGB888, std::max(part.w, 1), std::min(part.h, kStripRows));
    if (!frame) return false;
    SDL_SetTextureColorMod(frame, 255, 255, 255);
    SDL_SetTextureAlphaMod(frame, 255);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    void* in = nullptr;
    int in_pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &in, &in_pitch) != 0) return false;
    const auto* pixels = static_cast<const Uint8*>(in);
    bool ok = true, drawn = false;
    for (int row = 0; ok && row < part.h; row += kStripRows) {
        const int rows = std::min(kStripRows, part.h - row);
        const int sy = s.y + part.y + row;  // the texture's first row of the strip
        void* out = nullptr;
        int out_pitch = 0;
        const SDL_Rect written{0, 0, part.w, rows};
        if (SDL_LockTexture(frame, &written, &out, &out_pitch) != 0) {
            ok = false;
            break;
        }
        // Runs of tiles to blend: those showing something and not covered.
        std::vector<Run>& runs = job_.runs;
        runs.clear();
        for (int tx = 0; tx < part.w; tx += kTile) {
            const int te = std::min(part.w, tx + kTile), sx = s.x + part.x + tx;
            const bool skip = (covered && covered->all(at.x + tx, at.y + row, at.x + te, at.y + row + rows)) ||
                              (kept && opacity_.of(texture, pixels, in_pitch, tw, th, sx, sy, sx + te - tx, sy + rows) == Opacity::Clear);
            if (skip) continue;
            if (!runs.empty() && runs.back().x1 == tx)
                runs.back().x1 = te;
            else
                runs.push_back({tx, te, Run::Blended});
        }
        for (const Run& run : runs) {
            const SDL_Rect shown{at.x + run.x0, at.y + row, run.x1 - run.x0, rows};
            auto* under = static_cast<Uint8*>(out) + static_cast<size_t>(run.x0) * 4;
            if (SDL_RenderReadPixels(renderer_, &shown, SDL_PIXELFORMAT_RGB888, under, out_pitch) != 0) {
                ok = false;
                break;
            }
            const bool untinted = (tint.r & tint.g & tint.b & tint.a) == 255;
            for (int y = 0; y < rows; ++y) {
                const auto* src = reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(sy + y) * static_cast<size_t>(in_pitch)) +
                                  s.x + part.x + run.x0;
                Uint32* o = row_at(out, out_pitch, y) + run.x0;
                if (untinted)
                    blend_untinted(src, o, o, run.x1 - run.x0);
                else
                    blend_tinted(src, o, run.x1 - run.x0, tint);
            }
        }
        SDL_UnlockTexture(frame);
        for (const Run& run : runs) {
            if (!ok) break;
            const SDL_Rect from{run.x0, 0, run.x1 - run.x0, rows}, shown{at.x + run.x0, at.y + row, run.x1 - run.x0, rows};
            ok = SDL_RenderCopy(renderer_, frame, &from, &shown) == 0;
        }
        drawn = drawn || ok;
    }
    SDL_UnlockTexture(texture);
    return drawn;  // once a strip is in, the rest is not drawn again by SDL
}

// Whether the frame drawn on is a picture without alpha, whose pixels can be read back.
bool Stretcher::frame_is_rgb() const {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    Uint32 format = 0;
    return target && SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_RGB888;
}

Stretcher::~Stretcher() {
    if (argb_.texture) SDL_DestroyTexture(argb_.texture);
    if (rgb_.texture) SDL_DestroyTexture(rgb_.texture);
}

// The kept strip of `format`, at least w × h, grown as needed.
SDL_Texture* Stretcher::strip(Uint32 format, int w, int h) {
    Strip& s = format == SDL_PIXELFORMAT_ARGB8888 ? argb_ : rgb_;
    if (s.texture && s.w >= w && s.h >= h) return s.texture;
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.w = std::max(s.w, w);
    s.h = std::max(s.h, h);
    s.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, s.w, s.h);
    if (!s.texture) s.w = s.h = 0;
    return s.texture;
}

bool Stretcher::copy(SDL_Texture* texture, const SDL_Rect* src_rect, const SDL_FRect& dst, int flip, SDL_Point screen,
                     const Covered* covered, bool kept, const Window* window) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return false;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &scale) != 0) return false;
    // A cut picture is stretched as its whole; the texture is the part `shown` of it.
    const SDL_Rect held = window ? window->shown : SDL_Rect{0, 0, tw, th};
    if (window && (held.w != tw || held.h != th)) return false;
    const int whole_w = window ? window->whole_w : tw, whole_h = window ? window->whole_h : th;
    const SDL_Rect s = src_rect ? *src_rect : SDL_Rect{0, 0, whole_w, whole_h};
    if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > whole_w || s.y + s.h > whole_h) return false;
    // Whole pixels, as SDL's software renderer cuts a drawn rectangle.
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (d.w <= 0 || d.h <= 0) return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    const bool see_through = format == SDL_PIXELFORMAT_ARGB8888 && blend == SDL_BLENDMODE_BLEND;
    const bool as_is = !window && d.w == s.w && d.h == s.h;
    if (as_is && !see_through) return false;  // not stretched, nor blended: copied as it is
    if (!as_is && scale == SDL_ScaleModeNearest) return false;  // SDL's nearest stretch
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (viewport.x != 0 || viewport.y != 0 || SDL_RenderIsClipEnabled(renderer_)) return false;
    if (as_is && !frame_is_rgb()) return false;
    int x0 = std::max(0, d.x), y0 = std::max(0, d.y);
    const int x1 = std::min(screen.x, d.x + d.w), y1 = std::min(screen.y, d.y + d.h);
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of it shows
    SDL_Rect part{x0 - d.x, y0 - d.y, x1 - x0, y1 - y0};
    if (as_is) return blend_as_is(texture, s, part, {x0, y0}, {r, g, b, a}, covered, kept);
    if (!stretchable(s.w, s.h, d.w, d.h, part)) return false;
    if (window) {
        // Only what reads the part held; the rest reads clear pixels and shows nothing.
        const SDL_Rect inside{held.x - s.x, held.y - s.y, held.w, held.h};
        const SDL_Rect reads = stretch_reads_inside(s.w, s.h, d.w, d.h, inside, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL);
        SDL_Rect cut{};
        if (!SDL_IntersectRect(&part, &reads, &cut)) return true;
        part = cut;
        x0 = d.x + part.x;
        y0 = d.y + part.y;
    }
    // In strips: little memory, and each strip is still in the cache when SDL copies it.
    // An untinted see-through picture (a backdrop with a cut-out edge) is stretched into an
    // opaque strip: its columns of opaque pixels are copied from it without blending (SDL's
    // blend copies such a pixel as it stands, one at a time), columns with nothing showing are
    // skipped, and only the rest, copied into a see-through strip, is blended.
    const bool split = format == SDL_PIXELFORMAT_ARGB8888 && blend == SDL_BLENDMODE_BLEND && (r & g & b & a) == 255;
    // A tinted one (a fade) is blended here, with SDL's arithmetic, over the frame's pixels read
    // back, and copied in without blending: SDL blends a tinted pixel a channel at a time.
    const bool rgb_frame = frame_is_rgb();
    const bool own_blend = format == SDL_PIXELFORMAT_ARGB8888 && blend == SDL_BLENDMODE_BLEND && !split && rgb_frame;
    // An untinted one's see-through columns too, with SDL's arithmetic for them: the strip's
    // opaque copy then takes them, blended, without SDL blending a pixel at a time.
    const bool own_split = split && rgb_frame;
    const SDL_Color tint{r, g, b, a};
    const size_t count = static_cast<size_t>((part.h + kStripRows - 1) / kStripRows);
    const int strip_w = std::max(part.w, screen.x), strip_h = std::min(part.h, kStripRows);
    const Uint32 main_format = split ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888) : format;
    SDL_Texture* into = strip(main_format, strip_w, strip_h);
    SDL_Texture* blended = split       ? strip(SDL_PIXELFORMAT_ARGB8888, strip_w, strip_h)
                           : own_blend ? strip(SDL_PIXELFORMAT_RGB888, strip_w, strip_h)
                                       : nullptr;
    if (!into || ((split || own_blend) && !blended)) return false;
    SDL_SetTextureColorMod(into, r, g, b);
    SDL_SetTextureAlphaMod(into, a);
    SDL_SetTextureBlendMode(into, split ? SDL_BLENDMODE_NONE : blend);
    if (blended) {
        SDL_SetTextureColorMod(blended, 255, 255, 255);
        SDL_SetTextureAlphaMod(blended, 255);
        SDL_SetTextureBlendMode(blended, split ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    void* in = nullptr;
    int in_pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &in, &in_pitch) != 0) return false;
    // The whole picture's pixel (s.x, s.y), where a cut one's texture starts at `held`: only
    // pixels inside it are read.
    const std::ptrdiff_t at = (static_cast<std::ptrdiff_t>(s.y) - held.y) * in_pitch + (static_cast<std::ptrdiff_t>(s.x) - held.x) * 4;
    const auto* from = reinterpret_cast<const Uint8*>(reinterpret_cast<std::uintptr_t>(in) + static_cast<std::uintptr_t>(at));
    const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
    // A tile whose every source pixel is clear shows nothing, blended (SDL's blend of a clear
    // pixel, tinted or not, leaves the frame as it was); one read only from opaque pixels is
    // opaque. Either is known from the picture's blocks before it is stretched.
    const bool knowable = kept && format == SDL_PIXELFORMAT_ARGB8888 && blend == SDL_BLENDMODE_BLEND;
    const Axis ax = axis(s.w, d.w), ay = axis(s.h, d.h);
    const auto* pixels = static_cast<const Uint8*>(in);
    Job& j = job_;
    // What is known of strip j's tiles before stretching it.
    auto classify = [&] {
        constexpr int kTile = 32;
        j.tiles.assign(static_cast<size_t>((part.w + kTile - 1) / kTile), Tile::Unknown);
        if (!covered && !knowable) return;
        const int y = y0 + j.rows.y - part.y;
        const int ry0 = j.rows.y, ry1 = j.rows.y + j.rows.h - 1;  // the first and last row, in the drawn picture
        const RowTap ra = row_tap(ay, fy ? d.h - 1 - ry0 : ry0, s.h), rb = row_tap(ay, fy ? d.h - 1 - ry1 : ry1, s.h);
        const int v0 = std::min(ra.index, rb.index), v1 = std::max(ra.index + !ra.pad, rb.index + !rb.pad) + 1;
        for (size_t t = 0; t < j.tiles.size(); ++t) {
            const int tx0 = static_cast<int>(t) * kTile, tx1 = std::min(part.w, tx0 + kTile);
            if (covered && covered->all(x0 + tx0, y, x0 + tx1, y + j.rows.h)) {
                j.tiles[t] = Tile::Skipped;
                continue;
            }
            if (!knowable) continue;
            const int cx0 = part.x + tx0, cx1 = part.x + tx1 - 1;
            const Tap ca = column_tap(ax, fx ? d.w - 1 - cx0 : cx0, s.w), cb = column_tap(ax, fx ? d.w - 1 - cx1 : cx1, s.w);
            const int u0 = std::min(ca.index, cb.index), u1 = std::max(ca.index, cb.index) + 2;
            const Opacity::Kind k = opacity_.of(texture, pixels, in_pitch, tw, th, s.x - held.x + u0, s.y - held.y + v0, s.x - held.x + u1,
                                                     s.y - held.y + v1);
            if (k == Opacity::Clear) j.tiles[t] = Tile::Skipped;
            else if (k == Opacity::Opaque && split) j.tiles[t] = Tile::Opaque;
        }
    };
    // Locks the kept strips for strip i to be written.
    auto prepare = [&](size_t i) {
        const int row = static_cast<int>(i) * kStripRows;
        j.rows = {part.x, part.y + row, part.w, std::min(kStripRows, part.h - row)};
        j.runs.clear();
        const SDL_Rect written{0, 0, part.w, j.rows.h};
        if (SDL_LockTexture(into, &written, &j.out, &j.out_pitch) != 0) return false;
        return !blended || SDL_LockTexture(blended, &written, &j.blend_out, &j.blend_pitch) == 0;
    };
    auto stretch = [&] {
        classify();
        // Only the tiles not left out, a run of them at a time.
        constexpr int kTile = 32;
        const size_t tiles = j.tiles.size();
        for (size_t t0 = 0; t0 < tiles;) {
            size_t t1 = t0;
            while (t1 < tiles && (j.tiles[t1] == Tile::Skipped) == (j.tiles[t0] == Tile::Skipped)) ++t1;
            const int xa = static_cast<int>(t0) * kTile, xb = std::min(part.w, static_cast<int>(t1) * kTile);
            if (j.tiles[t0] != Tile::Skipped) {
                const SDL_Rect run{j.rows.x + xa, j.rows.y, xb - xa, j.rows.h};
                if (!stretch_part(from, s.w, s.h, in_pitch, d.w, d.h, run, fx, fy, static_cast<Uint8*>(j.out) + static_cast<size_t>(xa) * 4,
                                  j.out_pitch))
                    return false;
                if (!split) j.runs.push_back({xa, xb, Run::Opaque});  // copied with the draw's tint and blending
                if (own_blend) {
                    const SDL_Rect at{x0 + xa, y0 + j.rows.y - part.y, xb - xa, j.rows.h};
                    auto* under = static_cast<Uint8*>(j.blend_out) + static_cast<size_t>(xa) * 4;
                    if (SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGB888, under, j.blend_pitch) != 0) return false;
                    for (int y = 0; y < j.rows.h; ++y)
                        blend_tinted(row_at(j.out, j.out_pitch, y) + xa, row_at(j.blend_out, j.blend_pitch, y) + xa, xb - xa, tint);
                }
            }
            t0 = t1;
        }
        if (split) sort_columns(j, !own_split);
        if (own_split)
            for (Run& run : j.runs) {
                if (run.kind != Run::Blended) continue;
                const SDL_Rect at{x0 + run.x0, y0 + j.rows.y - part.y, run.x1 - run.x0, j.rows.h};
                auto* under = static_cast<Uint8*>(j.blend_out) + static_cast<size_t>(run.x0) * 4;
                if (SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGB888, under, j.blend_pitch) != 0) return false;
                for (int y = 0; y < j.rows.h; ++y) {
                    Uint32* o = row_at(j.out, j.out_pitch, y) + run.x0;
                    blend_untinted(o, row_at(j.blend_out, j.blend_pitch, y) + run.x0, o, run.x1 - run.x0);
                }
                run.kind = Run::Opaque;
            }
        return true;
    };
    auto show = [&](bool ok) {
        SDL_UnlockTexture(into);
        if (blended) SDL_UnlockTexture(blended);
        if (!ok) return false;
        const int y = y0 + j.rows.y - part.y;
        for (const Run& run : j.runs) {
            if (run.kind == Run::Clear) continue;
            const SDL_Rect written{run.x0, 0, run.x1 - run.x0, j.rows.h}, at{x0 + run.x0, y, run.x1 - run.x0, j.rows.h};
            SDL_Texture* t = own_blend ? blended : run.kind == Run::Opaque || !split ? into : blended;
            if (SDL_RenderCopy(renderer_, t, &written, &at) != 0) return false;
        }
        return true;
    };
    bool drawn = false;
    for (size_t i = 0; i < count; ++i) {
        const bool ok = prepare(i) && stretch();
        if (!show(ok)) break;
        drawn = true;
    }
    SDL_UnlockTexture(texture);
    return drawn;
}

}  // namespace engine::sdl
