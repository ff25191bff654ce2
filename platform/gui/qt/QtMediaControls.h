// Media keys and the desktop's player controls: the player offered on the
// session bus as org.mpris.MediaPlayer2.melovia. Requests become queued
// program events; the program's published state answers the questions.
// GUI thread only (see QtMediaAdaptors.h).
#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

#include "platform/gui/Gui.h"
#include "platform/gui/qt/EventQueue.h"

namespace gui::qt {

class MediaPlayerAdaptor;

class MediaControls {
public:
    // Null, after one line on stderr, when there is no session bus or the
    // player cannot be offered on it.
    static std::unique_ptr<MediaControls> Offer(EventQueue& queue);
    ~MediaControls();
    MediaControls(const MediaControls&) = delete;
    MediaControls& operator=(const MediaControls&) = delete;

    // Tells the desktop what changed; the position only when it jumped.
    void Publish(const PlayerState& state);
    const PlayerState& state() const { return state_; }
    void Request(MediaRequest request);

private:
    MediaControls(EventQueue& queue, QDBusConnection connection);
    bool Register();
    // Where the position would be now had it run on from the last state.
    qint64 ExpectedPosition() const;

    EventQueue& queue_;
    QDBusConnection connection_;
    QString serviceName_;
    std::unique_ptr<QObject> root_;         // carries the adaptors
    MediaPlayerAdaptor* player_ = nullptr;  // owned by root_
    PlayerState state_;
    QElapsedTimer sincePublished_;
};

}  // namespace gui::qt
