// How long the headless window system takes to repaint whole screens and to answer
// a click on the board, per program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "capitals/dazedizu.h"
#include "pairs/pairs.h"
#include "shell/random.h"
#include "support/harness.h"

namespace {

harness::Options Seeded() {
    harness::Options options;
    options.beforeStart = [] { shell::ForceNextSeed(1); };
    return options;
}

void RepaintSetup(benchmark::State& state, harness::WinMainFunction winMain) {
    harness::Program program(winMain, Seeded());
    for (auto _ : state) {
        InvalidateRect(program.MainWindow(), nullptr, TRUE);
        program.PumpUntilIdle();
    }
}

// A prompt and a wrong answer, chosen again and again: click, fail, header repaint.
void ClickOnBoard(benchmark::State& state, harness::WinMainFunction winMain, std::vector<int> setup, int start) {
    harness::Program program(winMain, Seeded());
    for (int id : setup) program.Click(id);
    program.Click(start);
    const auto prompt = program.Child(200);
    if (!prompt) {
        state.SkipWithError("no board");
        return;
    }
    for (auto _ : state) program.Click(200);
}

// The whole board repainted at a client area's size: what a resize to that size
// costs at the least. With `restMs`, each repaint comes after that long with nothing
// to do, as a resize comes to a board that stood still: caches, branch history and
// the idle core's clock are then what a single repaint meets, not the steady state
// of one repaint after another.
void RepaintBoard(benchmark::State& state, harness::WinMainFunction winMain, int width, int height, int restMs) {
    harness::Program program(winMain, Seeded());
    program.Click(17);  // OK: the board, not scanned
    program.ResizeClientArea(width, height);
    program.PumpUntilIdle();
    for (auto _ : state) {
        if (restMs > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
            state.ResumeTiming();
        }
        InvalidateRect(program.MainWindow(), nullptr, TRUE);
        program.PumpUntilIdle();
    }
}

// One scan step of a scanning board at a client area's size (a button hidden or
// shown again, painted): the core's share of what bench/compare's CPU per tick is
// (CPU time of both threads, the test's and the program's).
void ScanStep(benchmark::State& state, harness::WinMainFunction winMain, int width, int height) {
    harness::Program program(winMain, Seeded());
    program.Click(18);  // scanning on
    program.Click(17);  // OK: the board, scanned
    program.ResizeClientArea(width, height);
    program.Advance(1000);  // past the settle wait
    for (auto _ : state) program.Advance(300);
}

void StartProgram(benchmark::State& state, harness::WinMainFunction winMain) {
    for (auto _ : state) {
        harness::Program program(winMain, Seeded());
        benchmark::DoNotOptimize(program.MainWindow());
    }
}

BENCHMARK_CAPTURE(RepaintSetup, Dazedizu, capitals::DazedizuWinMain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(RepaintSetup, Twinplus, TwinplusWinMain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(ClickOnBoard, Dazedizu20, capitals::DazedizuWinMain, std::vector<int>{27}, 17)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ClickOnBoard, Twinplus32, TwinplusWinMain, std::vector<int>{}, 17)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RepaintBoard, Twinplus_1920x1080, TwinplusWinMain, 1920, 1080, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RepaintBoard, Twinplus_3840x2160, TwinplusWinMain, 3840, 2160, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RepaintBoard, Twinplus_1920x1080_rested, TwinplusWinMain, 1920, 1080, 300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(RepaintBoard, Twinplus_3840x2160_rested, TwinplusWinMain, 3840, 2160, 300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(ScanStep, Twinplus_742x493, TwinplusWinMain, 742, 493)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ScanStep, Twinplus_3840x2160, TwinplusWinMain, 3840, 2160)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(StartProgram, Twinplus, TwinplusWinMain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
