// The page's commands taken and answered through JS functions that emscripten links in, and the
// questions as exports: each takes the interface the page was told of first.
#include "app/web/PageInterface.h"

#include <emscripten.h>

#include <cmath>
#include <exception>
#include <utility>

#include "app/TForm1.h"

namespace zn {

namespace {

// The fields of a command as the page writes them: kind, cycle, cell, fires, potential and stop
// marks, NaN where a field is not given.
enum CommandField { kindField, cycleField, cellField, firesField, potentialField, stopMarksField };
constexpr int commandFields = 6;

// How a command ended, for the page's promise.
enum Status { statusCycle = 0, statusNone = 1, statusOutOfRange = 2, statusFailed = 3 };

}  // namespace

// clang-format off

EM_JS(void, znPageOpen, (void* page), {
    if (Module.onPage)
        Module.onPage(page);
});

EM_JS(void, znPageClose, (), {
    if (Module.onPage)
        Module.onPage(0);
});

// The command the event stands for, which becomes the current one.
EM_JS(void, znTakeCommand, (double* fields), {
    const zn = Module.zn;
    const c = zn.commands.shift();
    zn.current = c;
    const f = fields >> 3;
    const given = function(value) { return value === undefined || value === null ? NaN : +value; };
    HEAPF64[f] = c.kind;
    HEAPF64[f + 1] = given(c.cycle);
    HEAPF64[f + 2] = given(c.cell);
    HEAPF64[f + 3] = c.fires ? 1 : 0;
    HEAPF64[f + 4] = given(c.potential);
    HEAPF64[f + 5] = c.stopMarks ? 1 : 0;
});

EM_JS(void, znCommandDone, (int status, int cycle), {
    const zn = Module.zn;
    const c = zn.current;
    zn.current = null;
    if (Module.onCommandDone)
        Module.onCommandDone(c, status, cycle);
});

// clang-format on

PageInterface::PageInterface(TForm1& window) : window_(window), explorer_(window) {
    window_.OnCommand = [this] { command(); };
    znPageOpen(this);
}

PageInterface::~PageInterface() {
    window_.OnCommand = nullptr;
    znPageClose();
}

const char* PageInterface::answer(std::string text) {
    answer_ = std::move(text);
    return answer_.c_str();
}

void PageInterface::command() {
    double fields[commandFields] = {};
    znTakeCommand(fields);
    explore::Command c;
    c.kind = static_cast<explore::Command::Kind>(static_cast<int>(fields[kindField]));
    // The page passes whole numbers within range only.
    if (!std::isnan(fields[cycleField]))
        c.cycle = static_cast<std::int32_t>(fields[cycleField]);
    if (!std::isnan(fields[cellField]))
        c.cell = static_cast<std::int64_t>(fields[cellField]);
    c.fires = fields[firesField] != 0;
    if (!std::isnan(fields[potentialField]))
        c.potential = fields[potentialField];
    c.stopMarks = fields[stopMarksField] != 0;
    explore::Outcome outcome;
    try {
        outcome = explorer_.perform(c);
    } catch (const std::exception&) {
        // The application reports it; the page's promise rejects.
        znCommandDone(statusFailed, 0);
        throw;
    }
    switch (outcome.kind) {
        case explore::Outcome::Kind::cycle:
            znCommandDone(statusCycle, outcome.cycle);
            break;
        case explore::Outcome::Kind::none:
            znCommandDone(statusNone, 0);
            break;
        case explore::Outcome::Kind::outOfRange:
            znCommandDone(statusOutOfRange, 0);
            break;
    }
}

}  // namespace zn

// The questions. Ids and cycles come as the page checked them: whole numbers.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zn_page_cell(zn::PageInterface* page, double id) {
    return page->answer(page->explorer().cell(static_cast<std::int64_t>(id)));
}

EMSCRIPTEN_KEEPALIVE const char* zn_page_synapse(zn::PageInterface* page, double id, int weights) {
    return page->answer(page->explorer().synapse(static_cast<std::int64_t>(id), weights != 0));
}

EMSCRIPTEN_KEEPALIVE const char* zn_page_at(zn::PageInterface* page, int x, int y) {
    return page->answer(page->explorer().at(x, y));
}

EMSCRIPTEN_KEEPALIVE const char* zn_page_fired(zn::PageInterface* page, int cycle) {
    return page->answer(page->explorer().firedIn(cycle));
}

EMSCRIPTEN_KEEPALIVE const char* zn_page_place(zn::PageInterface* page, double id) {
    return page->answer(page->explorer().place(static_cast<std::int64_t>(id)));
}

EMSCRIPTEN_KEEPALIVE int zn_page_cycle(zn::PageInterface* page) {
    return page->explorer().cycle();
}

EMSCRIPTEN_KEEPALIVE int zn_page_furthest(zn::PageInterface* page) {
    return page->explorer().furthest();
}

EMSCRIPTEN_KEEPALIVE void zn_page_stop(zn::PageInterface* page) {
    page->explorer().stop();
}
}
