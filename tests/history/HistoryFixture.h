// The program's window on the headless backend, as zellnetz-batch runs it, with or without a
// history over it; its state dump and pixels, and the networks the history tests run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "history/History.h"
#include "output/StateDump.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"

namespace zn::test {

// A description and schedule (none: the built-in ones) with the transmission and generator the
// run starts with.
struct NetworkCase {
    std::string name;
    std::optional<std::vector<std::string>> description;
    std::vector<std::string> schedule;
    std::int32_t transmitPercent = 100;
    std::uint64_t seed = 0;
};

inline void PrintTo(const NetworkCase& c, std::ostream* os) {
    *os << c.name;
}

class Program {
  public:
    // Painted once and unpaced; the history, when asked for, watches from before the first
    // paint.
    explicit Program(const NetworkCase& network,
                     std::optional<history::HistorySettings> settings = std::nullopt) {
        auto backend = std::make_unique<HeadlessBackend>();
        backend_ = backend.get();
        app_ = std::make_unique<Application>(std::move(backend));
        form_ = network.description
                    ? &app_->CreateForm<TForm1>(Text(*network.description), Text(network.schedule))
                    : &app_->CreateForm<TForm1>();
        if (settings)
            history_ =
                std::make_unique<history::History>(form_->simulation(), *form_, form_, *settings);
        app_->Run();
        startRun(network);
    }

    // What the test sets up after each initialisation.
    void startRun(const NetworkCase& network) {
        sim().settings.speed = -1;
        sim().settings.transmitPercent = network.transmitPercent;
        sim().random = Random(network.seed);
    }

    TForm1& form() { return *form_; }
    Simulation& sim() { return form_->simulation(); }
    history::History& history() { return *history_; }

    void keys(const std::string& text) {
        for (char c : text)
            backend_->pushKey(c);
        app_->Run();
    }
    void spaces(int n) { keys(std::string(static_cast<std::size_t>(n), ' ')); }
    // A click on the window away from the controls: the redraw.
    void clickNetwork() {
        backend_->pushClick(700, 900);
        app_->Run();
    }
    // A click on "Neustart".
    void clickRestart() {
        backend_->pushClick(230, 8);
        app_->Run();
    }

    std::string dump() {
        static int made = 0;
        const std::filesystem::path path =
            std::filesystem::path(::testing::TempDir()) /
            ("zn-history-" + std::to_string(::getpid()) + "-" + std::to_string(made++) + ".txt");
        writeStateDump(sim(), path.string());
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return bytes;
    }
    std::vector<std::uint32_t> pixels() const {
        const Canvas& c = form_->Canvas();
        return {c.data(), c.data() + static_cast<std::size_t>(c.width()) * c.height()};
    }

  private:
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Application> app_;
    TForm1* form_ = nullptr;
    std::unique_ptr<history::History> history_;
};

// How many pixels differ, for a readable failure.
inline std::size_t differing(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t n = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        n += a[k] != b[k] ? 1 : 0;
    return n;
}

// A small network of its own for each seed: cells on the grid with thresholds, decays and
// refractory periods of their own, synapses with delays, learning synapses (l, a ceiling m
// above the weight) and modulated ones (a factor i, cells whose v relaxes by g and jumps by h),
// some of them inhibitory; and a schedule that pokes cells now and then, with stop marks.
inline NetworkCase randomNetwork(std::uint32_t seed, std::int32_t transmitPercent = 100,
                                 std::uint64_t generator = 0) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto real = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value);
        return std::string(text);
    };
    constexpr int cells = 12;
    std::vector<std::string> lines;
    for (int k = 0; k < cells; ++k) {
        lines.push_back("z n" + std::to_string(k) + " " + std::to_string(2 + 3 * (k / 4)) + " " +
                        std::to_string(5 + 9 * (k % 4) + pick(3)));
        lines.push_back("s " + real(10 + pick(20)));
        lines.push_back("a " + real(0.8 + 0.01 * pick(19)));
        lines.push_back("r " + std::to_string(1 + pick(5)));
        if (pick(3) == 0) {
            lines.push_back("v " + real(0.1 * (1 + pick(6))));
            lines.push_back("g " + real(pick(2) == 0 ? 0.9 : 1.2));
            lines.push_back("h " + real(pick(2) == 0 ? 0.3 : -0.2));
        }
        for (int s = 0, n = 2 + pick(3); s < n; ++s) {
            const double w = pick(5) == 0 ? -(5.0 + pick(10)) : 4.0 + pick(18);
            lines.push_back("c n" + std::to_string(pick(cells)) + " " + real(w) + " " +
                            std::to_string(pick(5)));
            if (w > 0 && pick(3) == 0) {
                lines.push_back("l " + real(0.5 + 0.5 * pick(5)));
                lines.push_back("m " + real(w + 5 + pick(10)));
            }
            if (pick(4) == 0)
                lines.push_back("i " + real(pick(2) == 0 ? 0.97 : 1.02));
        }
    }
    std::vector<std::string> schedule;
    for (int at = 0; at < 150; at += 7 + pick(9)) {
        std::string line = "n" + std::to_string(pick(cells)) + " " + std::to_string(at);
        if (pick(4) == 0)
            line += " *** " + std::to_string(at);
        schedule.push_back(line);
    }
    schedule.push_back("n0 160 .");
    return {"random" + std::to_string(seed) + "_at" + std::to_string(transmitPercent), lines,
            schedule, transmitPercent, generator};
}

// Three cells, worked through by hand in QuestionsTest.cpp. In list order (newest first): C
// (id 0), B (id 1), A (id 2); synapses B->C (id 0), A->C (id 1), A->B (id 2).
namespace three {
constexpr std::uint32_t C = 0, B = 1, A = 2;
constexpr std::uint32_t BtoC = 0, AtoC = 1, AtoB = 2;
}  // namespace three

inline NetworkCase threeCells() {
    return {"three",
            std::vector<std::string>{"z A 1 2", "s 10", "a 0.5", "r 2", "c B 12 1", "l 2", "m 20",
                                     "c C 4 0", "z B 1 8", "s 10", "a 0.5", "r 3", "v 0.5",
                                     "c C 12 2", "z C 3 5", "s 20", "a 1", "r 1"},
            {"A 0 *** 3 A 5 *** 12 ."}};
}

}  // namespace zn::test
