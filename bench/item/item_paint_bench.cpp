// One content paint of the calendar item into an item-sized surface, as the
// item window does it: the month view with every day of both months marked,
// and the list view with nine brief lines. The Paint* benchmarks give the time
// per paint; the Share* benchmarks replay one paint's calls of each kind
// (bitmap loading, font creation, text drawing) on their own and report each
// kind's part of the paint's time as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <windows.h>

#include "render/paint_layout.h"
#include "resources/resource.h"
#include "settings/item_settings.h"
#include "shell/calendar_item.h"
#include "wce/host.h"

namespace {

namespace fs = std::filesystem;

// 2008-11-05, en-US: November has 30 days, December 31.
constexpr int thisMonthDays = 30, nextMonthDays = 31, briefLines = 9;

struct Bench {
    HMODULE module = nullptr;
    std::unique_ptr<CalendarItem> item;
    HDC dc = nullptr;
    HBITMAP surface = nullptr;
    HGDIOBJ previous = nullptr;
    bool ready = false;
    std::string device; // the emulated device's folder, removed at the end

    Bench() {
        std::string base = (fs::temp_directory_path() / "item-bench-XXXXXX").string();
        std::string error;
        if (!mkdtemp(base.data())) return;
        device = base;
        if (!wce::host::setDevice(base, &error)) return;
        wce::host::setLocale("en-US", &error);
        wce::host::setTimeZone("UTC", &error);
        wce::host::freezeClock(2008, 11, 5, 10, 0, 0, &error);
        wce::host::setScreen(240, 320, 96);
        module = LoadLibraryW(wce::widen(WCE_BIN_DIR "/VarnoToday.dll").c_str());
        if (!module) return;
        item = std::make_unique<CalendarItem>(module, u"BenchItem", u"Bench");
        // Every day of both months has one to three starts: all three colours.
        for (int day = 1; day <= 31; ++day)
            for (int n = 0; n <= day % 3; ++n) {
                if (day <= thisMonthDays) item->thisMonthStartDays.append(day);
                item->nextMonthStartDays.append(day);
            }
        for (int i = 0; i < briefLines; ++i) {
            AppointmentEntry entry;
            entry.subject = u"Project review with the team";
            entry.start.setDateTime(2008, 11, 5, 11 + i, 30, 0);
            entry.end.setDateTime(2008, 11, 5, 12 + i, 0, 0);
            entry.isToday = 1;
            item->outlook.appendEntry(entry);
        }
        dc = CreateCompatibleDC(nullptr);
        surface = CreateBitmap(240, 85, 1, 32, nullptr);
        previous = SelectObject(dc, surface);
        ready = item->todayIcon && surface;
    }
    ~Bench() {
        SelectObject(dc, previous);
        DeleteObject(surface);
        DeleteDC(dc);
        item.reset();
        if (module) FreeLibrary(module);
        std::error_code ignored;
        if (!device.empty()) fs::remove_all(device, ignored);
    }
};

Bench& bench() {
    static Bench state;
    return state;
}

void paint(int calendarView) {
    itemSettings.CalendarView = calendarView;
    paintContent(bench().item.get(), bench().dc);
}

// The calls of one paint, by kind. Bitmaps: the frame's picture per month
// block, a mark per marked day, today's marker. Fonts: a title font per month
// block, and the list's bold font. Texts: a title per block, 42 numbers per
// grid, and the list's lines.
struct CallCounts {
    int frames, marks, fonts, numbers, titles, lines;
};
constexpr CallCounts monthView{2, (thisMonthDays - 1) + 1 + nextMonthDays, 2, 84, 2, 0};
constexpr CallCounts listView{1, (thisMonthDays - 1) + 1, 2, 42, 1, briefLines};

double loadBitmaps(const CallCounts& counts) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < counts.frames + counts.marks; ++i) {
        int id = i < counts.frames ? IDB_MONTH : IDB_MARK_LOW + i % 3;
        HGDIOBJ bitmap =
            LoadImageW(bench().module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
        DeleteObject(bitmap);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Made, selected, measured (so the platform realizes it) and released.
double makeFonts(int count) {
    HDC dc = bench().dc;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        LOGFONTW description{};
        description.lfHeight = -9;
        description.lfWeight = i % 2 ? FW_BOLD : 0;
        lstrcpyW(description.lfFaceName, u"Tahoma");
        HFONT font = CreateFontIndirectW(&description);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double drawTexts(const CallCounts& counts) {
    HDC dc = bench().dc;
    LOGFONTW description{};
    description.lfHeight = -9;
    lstrcpyW(description.lfFaceName, u"Tahoma");
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < counts.titles; ++i) {
        RECT title{28, 3, 126, 16};
        DrawTextW(dc, u"November", 8, &title, 0);
    }
    for (int i = 0; i < counts.numbers; ++i) {
        WCHAR text[3] = {WCHAR(u'1' + i % 3), WCHAR(u'0' + i % 10), 0};
        RECT cell{29 + 14 * (i % 7), 14 + 11 * (i / 7 % 6), 40 + 14 * (i % 7), 24 + 11 * (i / 7 % 6)};
        DrawTextW(dc, text, i % 4 ? 2 : 1, &cell, DT_SINGLELINE | DT_VCENTER);
    }
    for (int i = 0; i < counts.lines; ++i) {
        RECT line{135, 2 + 10 * i, 240, 12 + 10 * i};
        DrawTextW(dc, u"11:30 AM - Project review with the team", -1, &line, DT_SINGLELINE | DT_NOPREFIX);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SelectObject(dc, old);
    DeleteObject(font);
    return seconds;
}

void paintBenchmark(benchmark::State& state, int calendarView) {
    if (!bench().ready) {
        state.SkipWithError("VarnoToday.dll could not be loaded beside the benchmark");
        return;
    }
    for (auto _ : state) {
        paint(calendarView);
        benchmark::ClobberMemory();
    }
}

void shareBenchmark(benchmark::State& state, int calendarView, const CallCounts& counts) {
    if (!bench().ready) {
        state.SkipWithError("VarnoToday.dll could not be loaded beside the benchmark");
        return;
    }
    double painting = 0, bitmaps = 0, fonts = 0, texts = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        paint(calendarView);
        painting += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bitmaps += loadBitmaps(counts);
        fonts += makeFonts(counts.fonts);
        texts += drawTexts(counts);
    }
    const double paints = double(state.iterations());
    state.counters["paint_us"] = painting / paints * 1e6;
    state.counters["bitmaps_%"] = 100 * bitmaps / painting;
    state.counters["fonts_%"] = 100 * fonts / painting;
    state.counters["text_%"] = 100 * texts / painting;
}

void BM_PaintMonthView(benchmark::State& state) { paintBenchmark(state, 0); }
void BM_PaintListView(benchmark::State& state) { paintBenchmark(state, 1); }
void BM_ShareMonthView(benchmark::State& state) { shareBenchmark(state, 0, monthView); }
void BM_ShareListView(benchmark::State& state) { shareBenchmark(state, 1, listView); }

BENCHMARK(BM_PaintMonthView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintListView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShareMonthView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShareListView)->Unit(benchmark::kMicrosecond);

} // namespace
