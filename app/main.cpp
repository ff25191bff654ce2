// Melovia: builds the real layers, starts up and runs the event loop.
#include "app/EventLoop.h"
#include "app/StartUp.h"
#include "platform/audio/module/ModuleAudioEngine.h"
#include "platform/gui/qt/QtGuiFactory.h"
#include "platform/modules/OwnModules.h"
#include "platform/net/module/CurlModule.h"
#include "platform/net/socket/CreateSocketHttpGet.h"
#include "resources/StoredPictures.h"
#include "state/AppState.h"
#include "state/Platform.h"
#include "state/WebAddresses.h"

int main(int argc, char** argv) {
    // The toolkit first: its application object must exist before any window.
    const auto gui = gui::CreateQtGui(argc, argv, resources::IconPngs());
    // The engine and curl load when first needed, so the window comes up
    // without FFmpeg, SDL2, FluidSynth or curl in the process.
    audio::ModuleAudioEngine audio(modules::ExecutableModuleFolders());
    net::CurlModule curl(modules::ExecutableModuleFolders());
    net::ModuleGetToFile web(curl);
    const auto http = net::CreateSocketHttpGet();
    net::ModuleStreamedDownload internet(curl);
    Platform platform{*gui, audio, web, *http, internet};

    AppState app;
    app.webAddresses = CompiledInWebAddresses();
    const Shell shell = StartUp(app, platform);
    // Without a main window no event could ever arrive to end the program.
    if (!shell.mainWindowOpened) return 1;
    return RunEventLoop(app, platform);
}
