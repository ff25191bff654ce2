// Melovia: builds the real layers, starts up and runs the event loop.
#include "app/EventLoop.h"
#include "app/StartUp.h"
#include "platform/audio/CreateAudioEngine.h"
#include "platform/gui/qt/QtGuiFactory.h"
#include "platform/net/curl/CurlGetToFile.h"
#include "platform/net/curl/CurlStreamedDownload.h"
#include "platform/net/socket/CreateSocketHttpGet.h"
#include "resources/StoredPictures.h"
#include "state/AppState.h"
#include "state/Platform.h"
#include "state/WebAddresses.h"

int main(int argc, char** argv) {
    // The toolkit first: its application object must exist before any window.
    const auto gui = gui::CreateQtGui(argc, argv, resources::IconPngs());
    const auto audio = audio::CreateAudioEngine();
    const auto web = net::CreateCurlGetToFile();
    const auto http = net::CreateSocketHttpGet();
    const auto internet = net::CreateCurlStreamedDownload();
    Platform platform{*gui, *audio, *web, *http, *internet};

    AppState app;
    app.webAddresses = CompiledInWebAddresses();
    const Shell shell = StartUp(app, platform);
    // Without a main window no event could ever arrive to end the program.
    if (!shell.mainWindowOpened) return 1;
    return RunEventLoop(app, platform);
}
