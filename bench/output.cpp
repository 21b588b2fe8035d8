// Figures of the output writers: the state dump of the built-in network, the printer raster and
// the bitmap of a full-screen canvas, and the log step.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "output/Log.h"
#include "output/PrintFile.h"
#include "output/StateDump.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "sim/Simulation.h"
#include "sim/SimulationHooks.h"

namespace {

// The figure is the mean over all runs, not the best of them, so the first run's extra cost of
// cold caches and new files is spread over the count.
template <typename Work>
double microsecondsPerRun(int runs, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < runs; ++k) {
        work();
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

}  // namespace

int main() {
    // The writers below are given no path, so the working directory moves to a scratch folder
    // first and files they name relatively land there.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zn-bench-output";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    zn::SimulationHooks hooks;
    zn::Simulation simulation(hooks);
    simulation.initialise();
    std::printf("state_dump: %.1f us\n",
                microsecondsPerRun(200, [&] { zn::writeStateDump(simulation); }));

    // A maximized window on a 1280 × 1024 screen: outer size 1280 × 1024 (client 1264 × 985).
    zn::Fonts fonts;
    zn::Canvas canvas(fonts, 1264, 985);
    // Half the width (632 of 1264) is black, so the printer raster and the bitmap get both filled
    // and untouched areas.
    canvas.fillRect(zn::Rect{0, 0, 632, 985}, zn::clBlack);
    std::printf("print_file: %.1f us\n", microsecondsPerRun(5, [&] {
                    zn::writePrintFile(canvas, 1280, 1024, simulation.settings);
                }));
    std::printf("bitmap_file: %.1f us\n",
                microsecondsPerRun(5, [&] { zn::writeBitmapFile(canvas, 1280, 1024); }));

    zn::Log log;
    // Opening and ending the log stay outside the timed call, which leaves logStep alone in the
    // figure.
    log.logstart(simulation.settings);
    std::printf("log_step: %.3f us\n",
                microsecondsPerRun(100000, [&] { log.logStep(simulation.settings); }));
    log.logende(simulation.settings);

    // Step out before deleting, or the process would be left standing in a removed directory.
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return 0;
}
