// The page side of the backend, as JS functions that emscripten links in: the listeners that fill
// the event queue, the canvas updates, the cursor, the yield and the page's end notice.
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/Canvas.h"
#include "platform/TextInput.h"

namespace zn {

namespace {

enum PageEvent {
    pageKey = 0,
    pageDown = 1,
    pageUp = 2,
    pageMove = 3,
    pageResize = 4,
    pageCommand = 5
};

// Room for the UTF-8 of one key name: a key that types text names one character.
constexpr int keyRoom = 16;

// Each yield costs Asyncify's unwind and rewind and a task of the browser's. The program yields
// when the run's next picture is due; where the browser paints no frames (a hidden page), at
// this interval, which keeps timers and input going.
constexpr std::chrono::milliseconds yieldInterval{4};

}  // namespace

// What follows up to the constructor is JS, which clang-format would mangle.
// clang-format off

// The listeners. Keys are taken from the whole document except its form fields; Space would
// scroll the page and Tab move the focus, so neither does. The context menu stays shut on the
// canvas, where the right button is a command.
EM_JS(void, znInstall, (), {
    const canvas = Module.canvas;
    const zn = {queue : [], wake : null, pointer : null, ended : false, waiting : false,
                frame : 0, frameAsked : false, commands : [], handled : 0};
    Module.zn = zn;
    const asked = new URLSearchParams(location.search).get("size") || "";
    const sized = /^([0-9]{1,4})x([0-9]{1,4})/.exec(asked);
    zn.fixed = sized && sized[0].length == asked.length
                   ? [ Math.max(1, +sized[1]), Math.max(1, +sized[2]) ]
                   : null;
    const push = function(e) {
        zn.queue.push(e);
        if (zn.wake) {
            const wake = zn.wake;
            zn.wake = null;
            wake();
        }
    };
    const at = function(ev) {
        const r = canvas.getBoundingClientRect();
        return [ Math.floor(ev.clientX - r.left), Math.floor(ev.clientY - r.top) ];
    };
    // The page's own controls queue their commands here too, in turn with the input.
    zn.push = push;
    const buttons = {0 : 0, 1 : 2, 2 : 1};
    const code = String.fromCharCode;
    const controls = {Enter : code(13), Escape : code(27), Backspace : code(8), Tab : code(9)};
    zn.listeners = [[canvas, "mousedown",
                     function(ev) {
                         if (zn.ended || !(ev.button in buttons))
                             return;
                         const p = at(ev);
                         zn.pointer = p;
                         ev.preventDefault();
                         push({k : 1, x : p[0], y : p[1], b : buttons[ev.button]});
                     }],
                    [window, "mouseup",
                     function(ev) {
                         if (zn.ended || !(ev.button in buttons))
                             return;
                         const p = at(ev);
                         push({k : 2, x : p[0], y : p[1], b : buttons[ev.button]});
                     }],
                    [canvas, "mousemove",
                     function(ev) {
                         if (zn.ended)
                             return;
                         const p = at(ev);
                         zn.pointer = p;
                         const last = zn.queue[zn.queue.length - 1];
                         if (last && last.k == 3) {
                             last.x = p[0];
                             last.y = p[1];
                         } else {
                             push({k : 3, x : p[0], y : p[1]});
                         }
                     }],
                    [canvas, "mouseleave",
                     function(ev) {
                         zn.pointer = null;
                         if (!zn.ended)
                             push({k : 3, x : -1, y : -1});
                     }],
                    [canvas, "contextmenu", function(ev) { ev.preventDefault(); }],
                    [document, "keydown",
                     function(ev) {
                         const field =
                             ev.target && [ "INPUT", "BUTTON", "SELECT", "TEXTAREA" ].indexOf(
                                              ev.target.tagName) >= 0;
                         if (zn.ended || field || ev.metaKey || (ev.ctrlKey && !ev.altKey))
                             return;
                         if (ev.key == " " || ev.key == "Tab")
                             ev.preventDefault();
                         const text = ev.key in controls               ? controls[ev.key]
                                      : Array.from(ev.key).length == 1 ? ev.key
                                                                       : null;
                         if (text !== null)
                             push({k : 0, text : text});
                     }],
                    [window, "resize", function(ev) {
                        if (zn.ended || zn.fixed)
                            return;
                        const size = zn.usable();
                        push({k : 4, x : size[0], y : size[1]});
                    }]];
    for (const l of zn.listeners)
        l[0].addEventListener(l[1], l[2]);
    // The page below the canvas's top, less the room the page keeps for its own elements beside
    // and under the canvas (Module.reserved: width and height).
    zn.usable = function() {
        if (zn.fixed)
            return zn.fixed;
        const top = canvas.getBoundingClientRect().top + window.scrollY;
        const kept = Module.reserved ? Module.reserved() : [ 0, 0 ];
        return [
            Math.max(1, document.documentElement.clientWidth - kept[0]),
            Math.max(1, Math.floor(window.innerHeight - top - kept[1]))
        ];
    };
    zn.channel = new MessageChannel();
    zn.channel.port1.onmessage = function() {
        const resume = zn.resume;
        zn.resume = null;
        if (resume)
            resume();
    };
    Module.znDispose = function() {
        zn.ended = true;
        for (const l of zn.listeners)
            l[0].removeEventListener(l[1], l[2]);
        zn.channel.port1.close();
    };
});

EM_JS(void, znUsable, (int* size), {
    const s = Module.zn.usable();
    HEAP32[size >> 2] = s[0];
    HEAP32[(size >> 2) + 1] = s[1];
});

// Setting the size clears the canvas element: a whole present follows.
EM_JS(void, znSize, (int width, int height), {
    const canvas = Module.canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    Module.zn.context = canvas.getContext("2d", {alpha : false});
});

EM_JS(void, znTitle, (const char* title), {
    if (Module.onTitle)
        Module.onTitle(UTF8ToString(title));
});

EM_JS(void, znCursor, (int shape), {
    Module.canvas.style.cursor = shape == -11 ? "wait" : shape == -21 ? "pointer" : "default";
});

// A box's RGBA bytes, row after row, onto the canvas at its place.
EM_JS(void, znPut, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.zn.context.putImageData(new ImageData(bytes, width, height), x, y);
});

// Whether the browser is due to paint its next picture of a run: a twentieth of a second has
// passed since the start of the latest frame the page saw. A run then shows 20 pictures a
// second: where the browser copies the whole canvas in software, each picture costs the run
// about 3 ms (1.5 in the browser's turn, as much again after it), which at 60 a second would
// slow a run by a sixth. A page that paints no frames is always due.
EM_JS(int, znFrameDue, (), {
    return performance.now() - Module.zn.frame >= 1000 / 20 ? 1 : 0;
});

// What the program drew is on the page whenever it takes its next event: the page hears of it
// (Module.onShown), e.g. to answer the commands handled before. A command's content waits in
// zn.commands for the program to take it when it handles the event.
EM_ASYNC_JS(int, znNextEvent, (int* fields, char* text), {
    const zn = Module.zn;
    if (Module.onShown)
        Module.onShown();
    while (zn.queue.length == 0) {
        zn.waiting = true;
        await new Promise(function(resolve) { zn.wake = resolve; });
        zn.waiting = false;
    }
    const e = zn.queue.shift();
    ++zn.handled;
    if (e.k == 5)
        zn.commands.push(e.command);
    const f = fields >> 2;
    HEAP32[f] = e.x || 0;
    HEAP32[f + 1] = e.y || 0;
    HEAP32[f + 2] = e.b || 0;
    stringToUTF8(e.text || "", text, 16);
    return e.k;
});

// Each yield asks for the next frame's time, which the browser gives just before it paints.
EM_ASYNC_JS(void, znYield, (), {
    const zn = Module.zn;
    if (!zn.frameAsked) {
        zn.frameAsked = true;
        requestAnimationFrame(function(time) {
            zn.frameAsked = false;
            zn.frame = time;
        });
    }
    await new Promise(function(resolve) {
        zn.resume = resolve;
        zn.channel.port2.postMessage(0);
    });
});

EM_JS(int, znPointer, (int* at), {
    const p = Module.zn.pointer;
    if (!p)
        return 0;
    HEAP32[at >> 2] = p[0];
    HEAP32[(at >> 2) + 1] = p[1];
    return 1;
});

EM_JS(void, znError, (const char* message), {
    const text = UTF8ToString(message);
    console.error("zellnetz: " + text);
    if (Module.onError)
        Module.onError(text);
});

EM_JS(void, znHalt, (int code), {
    Module.znDispose();
    Module.zn.exitCode = code;
    if (Module.onHalt)
        Module.onHalt(code);
});

// clang-format on

WebBackend::WebBackend() {
    znInstall();
}

WebBackend::~WebBackend() = default;

Rect WebBackend::usableBounds() {
    int size[2] = {1, 1};
    znUsable(size);
    return {0, 0, size[0], size[1]};
}

void WebBackend::openWindow(const WindowOptions& options) {
    setSize(options.client.width(), options.client.height());
    znTitle(options.title.c_str());
}

void WebBackend::setSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    znSize(width, height);
}

void WebBackend::setTitle(const std::string& utf8) {
    znTitle(utf8.c_str());
}

void WebBackend::setCursor(TCursor shape) {
    if (shown_ == shape)
        return;
    shown_ = shape;
    znCursor(shape);
}

void WebBackend::stage(const Canvas& canvas, const Rect& box) {
    if (canvas.width() != stagedWidth_ || canvas.height() != stagedHeight_) {
        // The staged boxes keep their place on the page only in the picture they were taken in.
        flush();
        stagedWidth_ = canvas.width();
        stagedHeight_ = canvas.height();
        rgba_.resize(static_cast<std::size_t>(stagedWidth_) * stagedHeight_ * 4);
    }
    const Rect area = box.intersected({0, 0, stagedWidth_, stagedHeight_});
    if (area.empty())
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * stagedWidth_ + area.left;
        const std::uint32_t* row = canvas.data() + start;
        std::uint8_t* out = rgba_.data() + start * 4;
        for (int x = 0; x < area.width(); ++x) {
            // 0x00RRGGBB words to the R, G, B, A bytes of an image.
            const std::uint32_t word = row[x];
            *out++ = static_cast<std::uint8_t>(word >> 16);
            *out++ = static_cast<std::uint8_t>(word >> 8);
            *out++ = static_cast<std::uint8_t>(word);
            *out++ = 255;
        }
    }
    staged_.add(area);
}

// Each box goes as an image of its own: putImageData's dirty box would spare the packing, but
// Chromium copies the whole image for it. Boxes as wide as the picture need no packing.
void WebBackend::flush() {
    for (const Rect& box : staged_.take()) {
        const std::uint8_t* first =
            rgba_.data() + (static_cast<std::size_t>(box.top) * stagedWidth_ + box.left) * 4;
        if (box.width() == stagedWidth_) {
            znPut(first, box.left, box.top, box.width(), box.height());
            continue;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(box.width()) * 4;
        const std::size_t stride = static_cast<std::size_t>(stagedWidth_) * 4;
        packed_.clear();
        for (int y = 0; y < box.height(); ++y) {
            const std::uint8_t* row = first + static_cast<std::size_t>(y) * stride;
            packed_.insert(packed_.end(), row, row + rowBytes);
        }
        znPut(packed_.data(), box.left, box.top, box.width(), box.height());
    }
}

void WebBackend::present(const Canvas& canvas, const std::vector<Rect>& boxes) {
    for (const Rect& box : boxes)
        stage(canvas, box);
}

void WebBackend::presentAll(const Canvas& canvas) {
    setSize(canvas.width(), canvas.height());
    stage(canvas, {0, 0, canvas.width(), canvas.height()});
    flush();
}

std::optional<Event> WebBackend::nextEvent() {
    flush();
    while (pending_.empty()) {
        int fields[3] = {};
        char text[keyRoom] = {};
        const int kind = znNextEvent(fields, text);
        const int x = fields[0];
        const int y = fields[1];
        const auto button = static_cast<TMouseButton>(fields[2]);
        switch (kind) {
            case pageKey:
                for (char c : utf8ToCp1252(text))
                    pending_.push_back(Event::keyChar(c));
                break;
            case pageDown:
                pending_.push_back(Event::mouseDown(x, y, button));
                break;
            case pageUp:
                pending_.push_back(Event::mouseUp(x, y, button));
                break;
            case pageMove:
                pending_.push_back(Event::mouseMove(x, y));
                break;
            case pageResize:
                pending_.push_back(Event::resize(x, y));
                break;
            case pageCommand:
                pending_.push_back(Event::command());
                break;
            default:
                break;
        }
    }
    const Event event = pending_.front();
    pending_.pop_front();
    return event;
}

void WebBackend::pump() {
    if (std::chrono::steady_clock::now() - lastYield_ < yieldInterval || !znFrameDue())
        return;
    flush();
    znYield();
    lastYield_ = std::chrono::steady_clock::now();
}

std::optional<Point> WebBackend::pointer() {
    int at[2] = {};
    if (!znPointer(at))
        return std::nullopt;
    return Point{at[0], at[1]};
}

void WebBackend::showError(const std::string& utf8) {
    znError(utf8.c_str());
}

void WebBackend::halt(int code) {
    flush();
    std::fflush(nullptr);
    znHalt(code);
}

}  // namespace zn
