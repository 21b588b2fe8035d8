// The browser version's start: the window over the page's backend, running the built-in network
// or, given --network FILE and --schedule FILE (the page writes the files a user chose into the
// module's file system), that description and schedule, with the history and the scripting
// interface of the page around it. With ZELLNETZ_TIMING set, the window's timing figures go to
// the console (see tests/web/bench.mjs).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/TForm1.h"
#include "app/TextLines.h"
#include "app/TimedBackend.h"
#include "app/TimedForm.h"
#include "app/web/PageInterface.h"
#include "model/BuiltinNetwork.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/OutputFile.h"
#include "platform/web/WebBackend.h"

namespace {

struct Texts {
    std::optional<std::string> network;
    std::optional<std::string> schedule;
};

// Only the two options the page passes; anything else is a fault of the page.
std::optional<Texts> parse(int argc, char** argv) {
    Texts texts;
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if ((option != "--network" && option != "--schedule") || k + 1 >= argc)
            return std::nullopt;
        (option == "--network" ? texts.network : texts.schedule) = argv[++k];
    }
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Texts> texts = parse(argc, argv);
    if (!texts) {
        std::fprintf(stderr, "zellnetz: usage: zellnetz [--network FILE] [--schedule FILE]\n");
        return 2;
    }
    try {
        zn::Text description = texts->network
                                   ? zn::readText(*texts->network, zn::TextKind::description)
                                   : zn::networkText();
        zn::Text schedule = texts->schedule ? zn::readText(*texts->schedule) : zn::scheduleText();
        std::unique_ptr<zn::Backend> backend = std::make_unique<zn::WebBackend>();
        zn::TimedBackend* timed = nullptr;
        if (std::getenv("ZELLNETZ_TIMING") != nullptr) {
            auto wrapper = std::make_unique<zn::TimedBackend>(std::move(backend), stderr);
            timed = wrapper.get();
            backend = std::move(wrapper);
        }
        zn::Application application(std::move(backend), std::make_unique<zn::Fonts>());
        application.Initialize();
        zn::TForm1& window =
            timed ? application.CreateForm<zn::TimedForm>(std::move(description),
                                                          std::move(schedule), *timed)
                  : application.CreateForm<zn::TForm1>(std::move(description), std::move(schedule));
        // The history watches from before the first paint.
        const zn::PageInterface page(window);
        application.Run();
    } catch (const zn::IoError& error) {
        std::fprintf(stderr, "zellnetz: cannot read %s: %s\n", error.file().c_str(),
                     error.reason().c_str());
        return 2;
    } catch (const zn::InputTooLarge& refused) {
        std::fprintf(stderr, "zellnetz: %s\n", refused.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zellnetz: %s\n", error.what());
        return 1;
    }
    return 0;
}
