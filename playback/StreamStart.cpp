/*
 * Frees the current stream, opens the new one from a URL or a file, plays it, gives it volumeGain,
 * and then sets the window caption.
 */
#include "playback/StreamStart.h"

#include "platform/text/TextOperations.h"
#include "state/Controls.h"

void StartStream(AppState& app, Platform& platform, StreamSource source, const std::string& address,
                 const std::string& caption) {
    audio::AudioEngine& audio = platform.audio;
    audio.StreamFree(app.stream);
    app.stream = source == StreamSource::Url ? audio.StreamCreateUrl(address)
                                             : audio.StreamCreateFile(address);
    audio.ChannelPlay(app.stream, false);
    audio.ChannelSetAttribute(app.stream, audio::kAttributeVolume, app.volumeGain);
    platform.gui.SetWindowTitle(ui::MainWindow, caption);
}

// The "..." is always appended: ShortTitle("abcdef", 3) gives "abc...", and ShortTitle("ab", 3)
// gives "ab...".
std::string ShortTitle(const std::string& text, int length) { return HeadText(text, length) + "..."; }
