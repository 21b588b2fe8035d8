// session-pictures: the window on the headless backend, driven through a list of steps, with the
// client area written after the opening and after each step as raw RGBA (the layout of a
// browser canvas's getImageData), for the browser tests to compare against.
//
//   session-pictures [--network FILE] [--schedule FILE] WIDTHxHEIGHT DIR STEP...
//
// A step is key:C (one character; key:space for Space), click:X,Y (a left click) or
// press:X,Y,BUTTON (press and release of left, middle or right). DIR/N.rgba holds the picture
// after step N, DIR/0.rgba the opened window.
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "app/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/HeadlessBackend.h"

namespace {

struct Arguments {
    std::optional<std::string> network;
    std::optional<std::string> schedule;
    int width = 0;
    int height = 0;
    std::string dir;
    std::vector<std::string> steps;
};

Arguments parse(int argc, char** argv) {
    Arguments a;
    std::vector<std::string> rest;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if ((arg == "--network" || arg == "--schedule") && k + 1 < argc)
            (arg == "--network" ? a.network : a.schedule) = argv[++k];
        else
            rest.push_back(arg);
    }
    if (rest.size() < 2 || std::sscanf(rest[0].c_str(), "%dx%d", &a.width, &a.height) != 2 ||
        a.width <= 0 || a.height <= 0)
        throw std::invalid_argument(
            "usage: session-pictures [--network F] [--schedule F] "
            "WIDTHxHEIGHT DIR STEP...");
    a.dir = rest[1];
    a.steps.assign(rest.begin() + 2, rest.end());
    return a;
}

zn::TMouseButton buttonNamed(const std::string& name) {
    if (name == "left")
        return zn::mbLeft;
    if (name == "middle")
        return zn::mbMiddle;
    if (name == "right")
        return zn::mbRight;
    throw std::invalid_argument("no mouse button " + name);
}

void pushStep(zn::HeadlessBackend& backend, const std::string& step) {
    const std::size_t colon = step.find(':');
    const std::string kind = step.substr(0, colon);
    const std::string what = colon == std::string::npos ? "" : step.substr(colon + 1);
    int x = 0;
    int y = 0;
    char button[16] = {};
    if (kind == "key" && (what == "space" || what.size() == 1)) {
        backend.pushKey(what == "space" ? ' ' : what[0]);
    } else if (kind == "click" && std::sscanf(what.c_str(), "%d,%d", &x, &y) == 2) {
        backend.pushClick(x, y);
    } else if (kind == "press" && std::sscanf(what.c_str(), "%d,%d,%15s", &x, &y, button) == 3) {
        backend.pushClick(x, y, buttonNamed(button));
    } else {
        throw std::invalid_argument("no such step: " + step);
    }
}

void writePicture(const zn::Canvas& canvas, const std::string& path) {
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(canvas.width()) * canvas.height() * 4);
    const std::uint32_t* pixel = canvas.data();
    for (long k = 0; k < static_cast<long>(canvas.width()) * canvas.height(); ++k) {
        rgba.push_back(static_cast<unsigned char>(pixel[k] >> 16));
        rgba.push_back(static_cast<unsigned char>(pixel[k] >> 8));
        rgba.push_back(static_cast<unsigned char>(pixel[k]));
        rgba.push_back(255);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<long>(rgba.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Arguments a = parse(argc, argv);
        auto* backend = new zn::HeadlessBackend({0, 0, a.width, a.height});
        zn::Application app{std::unique_ptr<zn::Backend>(backend)};
        zn::TForm1& form = app.CreateForm<zn::TForm1>(
            a.network ? zn::readText(*a.network) : zn::networkText(),
            a.schedule ? zn::readText(*a.schedule) : zn::scheduleText());
        app.Run();
        writePicture(form.Canvas(), a.dir + "/0.rgba");
        for (std::size_t k = 0; k < a.steps.size(); ++k) {
            pushStep(*backend, a.steps[k]);
            app.Run();
            writePicture(form.Canvas(), a.dir + "/" + std::to_string(k + 1) + ".rgba");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "session-pictures: %s\n", e.what());
        return 2;
    }
    return 0;
}
