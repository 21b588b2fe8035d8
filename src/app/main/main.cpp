// The program start: the application over the SDL backend, the one window, the message loop.
#include <memory>

#include "app/TForm1.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"

int main() {
    zn::Application application(std::make_unique<zn::SdlBackend>());
    application.Initialize();
    application.CreateForm<zn::TForm1>();
    application.Run();
    return 0;
}
