// In-process costs of drawing: re-rendering the whole 150-row desktop
// into the shadow (what every event does), copying it to the screen, and
// turning a changed screen into terminal bytes.
#include "console/console.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_table.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/pc/term_output.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, so the machine is powered on and the windows are filled in only once per process.
void setUpDesktop() {
    static bool done = false;
    if (done) return;
    done = true;
    char error[200];
    pcPowerOn(error, sizeof error);
    dosInit(error, sizeof error);
    reserveDesktopMemory();
    pcStart(pcBackendHeadless, error, sizeof error);
    startConsole(desktopConsole, error, sizeof error);
    setVideoMode(13, false);
    // A busy desktop: a dozen overlapping windows.
    for (int i = 0; i < 12; i++) {
        WindowRecord& w = WindowTable[i];
        std::memset(&w, 0, sizeof w);
        std::snprintf(w.title, sizeof w.title, "Window %d", i);
        w.inUse = 1;
        w.id = static_cast<int16_t>(i);
        // Window 6 lands at x = 42 % 40 = 2, y = 1 + 66 % 120 = 67. The row step of 11 is less
        // than the height of 12, so neighbours overlap.
        w.x = static_cast<int16_t>((i * 7) % 40);
        w.y = static_cast<int16_t>(1 + (i * 11) % 120);
        w.width = 40;
        w.height = 12;
    }
}

void RenderWholeDesktop(benchmark::State& state) {
    setUpDesktop();
    for (auto _ : state) {
        // Set in each iteration, so every redraw is asked for the same work whatever level the
        // last one left.
        RedrawLevel = redrawRenderOnly;
        redraw();
        benchmark::DoNotOptimize(ShadowScreen[0]);
    }
}
BENCHMARK(RenderWholeDesktop);

void RenderAndCopyToTheScreen(benchmark::State& state) {
    setUpDesktop();
    for (auto _ : state) {
        RedrawLevel = redrawAll;
        redraw();
        benchmark::DoNotOptimize(pcVideoCells()[0]);
    }
}
BENCHMARK(RenderAndCopyToTheScreen);

void TerminalBytesForAFullRepaint(benchmark::State& state) {
    TermLook look;
    termLookInit(&look, termColourIndexed, false);
    std::vector<TermCell> cells(25 * 80);
    // The first byte cycles through three values and the second follows i, so no two neighbouring
    // cells are equal.
    for (size_t i = 0; i < cells.size(); i++) cells[i] = TermCell{static_cast<uint8_t>(0xB0 + i % 3), static_cast<uint8_t>(i)};
    std::vector<char> buffer(termOutputWorstCase);
    size_t bytes = 0;
    for (auto _ : state) {
        // A newly reset record per iteration makes each frame a full repaint rather than a
        // comparison with an identical one.
        TermShown shown;
        std::memset(&shown, 0, sizeof shown);
        termShownReset(&shown);
        TermFrame frame{cells.data(), 25, 0, 0, false, 0};
        TermOutput out{buffer.data(), 0, buffer.size()};
        termRenderFrame(&shown, &frame, &look, 1, &out);
        bytes = out.length;
        benchmark::DoNotOptimize(buffer[0]);
    }
    // Every iteration renders the same cells, so the last length stands for all.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TerminalBytesForAFullRepaint);

}  // namespace

BENCHMARK_MAIN();
