/*
 * Offers the player on the session bus through the two MPRIS adaptors and relays between bus and
 * program. Offer connects to the bus, builds a MediaControls whose root QObject carries both
 * adaptors, and registers the object and then a service name. Adaptor calls go through Request and
 * become MediaCommand events on the EventQueue. In the other direction, QtGui::PublishPlayerState
 * passes each PlayerState to Publish, which keeps it for the adaptors' property reads. Publish
 * then sends one PropertiesChanged signal for the fields that differ, plus Seeked when the
 * position jumped.
 */
#include "platform/gui/qt/QtMediaControls.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>

#include "platform/gui/qt/QtGui.h"
#include "platform/gui/qt/QtMediaAdaptors.h"
#include "platform/gui/qt/QtText.h"

namespace gui::qt {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.melovia");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// In microseconds, so one second: a smaller gap between the expected and the published position is
// not announced as a seek.
constexpr qint64 kSeekTolerance = 1'000'000;  // ticks and a busy GUI thread make the clock drift

// Any status other than Playing and Paused reads as Stopped.
QString StatusText(PlaybackStatus status) {
    switch (status) {
        case PlaybackStatus::Playing:
            return QStringLiteral("Playing");
        case PlaybackStatus::Paused:
            return QStringLiteral("Paused");
        default:
            return QStringLiteral("Stopped");
    }
}

// The track id is always present. With a song, the song is the title and title goes to the album;
// without one, title is the title. A length of zero or less is left out.
QVariantMap Metadata(const PlayerState& state) {
    QVariantMap metadata;
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(QString::fromStdString(state.trackId))));
    if (!state.song.empty()) {
        // A station's song: the station stands where an album would.
        metadata.insert(QStringLiteral("xesam:title"), QString::fromStdString(state.song));
        if (!state.artist.empty())
            metadata.insert(QStringLiteral("xesam:artist"),
                            QStringList{QString::fromStdString(state.artist)});
        if (!state.title.empty()) metadata.insert(QStringLiteral("xesam:album"), ToQt(state.title));
    } else if (!state.title.empty()) {
        metadata.insert(QStringLiteral("xesam:title"), ToQt(state.title));
    }
    if (state.lengthMicroseconds > 0)
        metadata.insert(QStringLiteral("mpris:length"),
                        static_cast<qlonglong>(state.lengthMicroseconds));
    return metadata;
}

// Only the command is set; callers fill volume, microseconds or trackId where their command needs
// them.
MediaRequest Ask(MediaCommand command) {
    MediaRequest request;
    request.command = command;
    return request;
}

// Each failure prints one line, and the caller then gives up on the bus for good.
void Say(const char* line) {
    std::fprintf(stderr, "melovia: %s; media keys and desktop controls are off\n", line);
}

}  // namespace

std::unique_ptr<MediaControls> MediaControls::Offer(EventQueue& queue) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Say("no session bus");
        return nullptr;
    }
    std::unique_ptr<MediaControls> controls(new MediaControls(queue, bus));
    // A failed Register drops the controls here, and its destructor unregisters the object.
    if (!controls->Register()) return nullptr;
    return controls;
}

// Both adaptors are children of root_ and go with it. The timer starts here so ExpectedPosition
// has a clock before the first Publish.
MediaControls::MediaControls(EventQueue& queue, QDBusConnection connection)
    : queue_(queue), connection_(std::move(connection)), root_(std::make_unique<QObject>()) {
    new MediaRootAdaptor(root_.get(), *this);
    player_ = new MediaPlayerAdaptor(root_.get(), *this);
    sincePublished_.start();
}

// Tries the plain name first, then one with the pid: for pid 4321,
// org.mpris.MediaPlayer2.melovia.instance4321.
bool MediaControls::Register() {
    if (!connection_.registerObject(kObjectPath, root_.get(), QDBusConnection::ExportAdaptors)) {
        Say("the player object could not be offered on the session bus");
        return false;
    }
    // A second player takes a name of its own, as the desktop expects of instances.
    for (const QString& name :
         {kServiceName, kServiceName + QStringLiteral(".instance") +
                            QString::number(QCoreApplication::applicationPid())}) {
        if (connection_.registerService(name)) {
            // Remembered so the destructor releases exactly this name.
            serviceName_ = name;
            return true;
        }
    }
    // Neither name could be had, so the exported object is taken down again.
    connection_.unregisterObject(kObjectPath);
    Say("the player's name on the session bus is taken");
    return false;
}

MediaControls::~MediaControls() {
    if (!serviceName_.isEmpty()) connection_.unregisterService(serviceName_);
    connection_.unregisterObject(kObjectPath);
}

// Only queued: a bus call returns before the program acts on it.
void MediaControls::Request(MediaRequest request) {
    Event event;
    event.kind = EventKind::MediaCommand;
    event.media = std::move(request);
    queue_.Push(std::move(event));
}

// Example: published at 10,000,000 µs while playing, 2,500 ms ago: 10,000,000 + 2,500 × 1000 =
// 12,500,000 µs. Paused or stopped, the position stands still.
qint64 MediaControls::ExpectedPosition() const {
    if (state_.status != PlaybackStatus::Playing) return state_.positionMicroseconds;
    return state_.positionMicroseconds + sincePublished_.elapsed() * 1000;
}

void MediaControls::Publish(const PlayerState& state) {
    QVariantMap changed;
    // Each field is compared with state_ before state_ is replaced, so only real changes are
    // announced.
    if (state.status != state_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), StatusText(state.status));
    // Any one of these five differing resends the whole Metadata map.
    if (state.trackId != state_.trackId || state.title != state_.title ||
        state.song != state_.song || state.artist != state_.artist ||
        state.lengthMicroseconds != state_.lengthMicroseconds)
        changed.insert(QStringLiteral("Metadata"), Metadata(state));
    if (state.volume != state_.volume) changed.insert(QStringLiteral("Volume"), state.volume);
    const struct {
        const char* name;
        bool now, before;
    } flags[] = {
        {"CanGoNext", state.canGoNext, state_.canGoNext},
        {"CanGoPrevious", state.canGoPrevious, state_.canGoPrevious},
        {"CanPlay", state.canPlay, state_.canPlay},
        {"CanPause", state.canPause, state_.canPause},
        {"CanSeek", state.canSeek, state_.canSeek},
    };
    for (const auto& flag : flags)
        if (flag.now != flag.before) changed.insert(QLatin1String(flag.name), flag.now);
    // Position is read when wanted; only a jump is announced.
    const bool jumped =
        state.trackId == state_.trackId &&
        std::llabs(state.positionMicroseconds - ExpectedPosition()) > kSeekTolerance;

    // Replaced only after jumped is known, since ExpectedPosition reads the old state and the
    // running timer. Example: expected 12,500,000, published 30,000,000: 17.5 s apart, so Seeked;
    // 13,200,000 is 0.7 s apart and is not announced. A new track id never counts as a jump.
    state_ = state;
    // Extrapolation runs from this state on.
    sincePublished_.restart();
    if (!changed.isEmpty()) {
        QDBusMessage signal = QDBusMessage::createSignal(
            kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        // Interface, changed properties, and an empty list of invalidated ones.
        signal << kPlayerInterface << changed << QStringList();
        connection_.send(signal);
    }
    if (jumped) Q_EMIT player_->Seeked(static_cast<qlonglong>(state.positionMicroseconds));
}

MediaRootAdaptor::MediaRootAdaptor(QObject* parent, MediaControls& controls)
    : QDBusAbstractAdaptor(parent), controls_(controls) {}

void MediaRootAdaptor::Raise() {
    controls_.Request(Ask(MediaCommand::Raise));
}
void MediaRootAdaptor::Quit() {
    controls_.Request(Ask(MediaCommand::Quit));
}

MediaPlayerAdaptor::MediaPlayerAdaptor(QObject* parent, MediaControls& controls)
    : QDBusAbstractAdaptor(parent), controls_(controls) {}

// Property reads return the last published state as it stands; Position is not extrapolated.
QString MediaPlayerAdaptor::playbackStatus() const {
    return StatusText(controls_.state().status);
}
QVariantMap MediaPlayerAdaptor::metadata() const {
    return Metadata(controls_.state());
}
double MediaPlayerAdaptor::volume() const {
    return controls_.state().volume;
}
qlonglong MediaPlayerAdaptor::position() const {
    return controls_.state().positionMicroseconds;
}
bool MediaPlayerAdaptor::canGoNext() const {
    return controls_.state().canGoNext;
}
bool MediaPlayerAdaptor::canGoPrevious() const {
    return controls_.state().canGoPrevious;
}
bool MediaPlayerAdaptor::canPlay() const {
    return controls_.state().canPlay;
}
bool MediaPlayerAdaptor::canPause() const {
    return controls_.state().canPause;
}
bool MediaPlayerAdaptor::canSeek() const {
    return controls_.state().canSeek;
}

// state_ is left alone: the new volume is reported only once the program publishes it.
void MediaPlayerAdaptor::setVolume(double volume) {
    MediaRequest request = Ask(MediaCommand::Volume);
    request.volume = volume;
    controls_.Request(std::move(request));
}

void MediaPlayerAdaptor::Next() {
    controls_.Request(Ask(MediaCommand::Next));
}
void MediaPlayerAdaptor::Previous() {
    controls_.Request(Ask(MediaCommand::Previous));
}
void MediaPlayerAdaptor::Pause() {
    controls_.Request(Ask(MediaCommand::Pause));
}
void MediaPlayerAdaptor::PlayPause() {
    controls_.Request(Ask(MediaCommand::PlayPause));
}
void MediaPlayerAdaptor::Stop() {
    controls_.Request(Ask(MediaCommand::Stop));
}
void MediaPlayerAdaptor::Play() {
    controls_.Request(Ask(MediaCommand::Play));
}

// Seek carries a relative offset, SetPosition an absolute position and its track id; neither is
// checked here.
void MediaPlayerAdaptor::Seek(qlonglong offset) {
    MediaRequest request = Ask(MediaCommand::Seek);
    request.microseconds = offset;
    controls_.Request(std::move(request));
}

void MediaPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    MediaRequest request = Ask(MediaCommand::SetPosition);
    request.microseconds = position;
    request.trackId = trackId.path().toStdString();
    controls_.Request(std::move(request));
}

void MediaPlayerAdaptor::OpenUri(const QString&) {}  // no schemes are supported

// The window half of the desktop controls.

void QtGui::RaiseWindow(int window) {
    // Unknown windows are ignored. Only the minimized bit is cleared, keeping the other state
    // flags.
    WindowWidget* w = Window(window);
    if (w == nullptr) return;
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void QtGui::PublishPlayerState(const PlayerState& state) {
    // Offered on the first state, so that the toolkit's own tests never touch a bus.
    if (!mediaOffered_) {
        // Set before the attempt, so a failed offer is not retried on every state; media_ then
        // stays null and states go nowhere.
        mediaOffered_ = true;
        media_ = MediaControls::Offer(queue_);
    }
    if (media_) media_->Publish(state);
}

}  // namespace gui::qt
