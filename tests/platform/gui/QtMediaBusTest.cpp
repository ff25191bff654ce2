// The desktop controls through a real session bus: the player's own loop on
// the Qt layer (offscreen, scripted audio) is driven from a second bus
// connection on another thread, as a panel or a media key daemon would.
// ctest runs it under dbus-run-session, so it never meets the user's bus.
//
// Threads: the test thread runs start-up and the loop and alone touches the
// program's state and the scripted audio while the loop runs; the client
// thread talks only to the bus, and reads program state by posting to the GUI
// thread and waiting for the answer.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "app/Actions.h"
#include "app/EventLoop.h"
#include "app/StartUp.h"
#include "platform/gui/qt/QtGui.h"
#include "resources/StoredPictures.h"
#include "state/AppState.h"
#include "state/Controls.h"
#include "state/Platform.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedStreamedDownload.h"

namespace media_bus_test {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.melovia");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kClientConnection = QStringLiteral("client");

// The names in the player's PropertiesChanged signals as the client's
// connection saw them. Lives on the GUI thread, where Qt delivers them; the
// client thread reads under the lock.
class PropertyChangeLog : public QObject {
    Q_OBJECT
public:
    QStringList Names() {
        std::lock_guard lock(mutex_);
        return names_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        names_.clear();
    }

public Q_SLOTS:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        std::lock_guard lock(mutex_);
        if (interface == kPlayer) names_ += changed.keys();
    }
    void Seeked(qlonglong position) {
        std::lock_guard lock(mutex_);
        names_ += QStringLiteral("Seeked ") + QString::number(position);
    }

private:
    std::mutex mutex_;
    QStringList names_;  // guarded by mutex_
};

}  // namespace media_bus_test

namespace {

using namespace std::chrono_literals;
using namespace media_bus_test;
constexpr std::int64_t kTrackBytes = 10 * 176400;  // ten seconds of ScriptedAudio's format

// Search results know their length; a station does not.
class LengthAudio : public ScriptedAudio {
public:
    audio::Handle StreamCreateUrl(const std::string& url) override {
        const audio::Handle h = ScriptedAudio::StreamCreateUrl(url);
        if (h != 0 && url.find("station") == std::string::npos) stream(h).length = kTrackBytes;
        return h;
    }
};

// The other end of the bus, on the client thread.
class BusClient {
public:
    BusClient() : bus_(kClientConnection) {}

    bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    bool ServicePresent() { return bus_.interface()->isServiceRegistered(kService).value(); }
    bool Call(const QString& method, const QString& interface = kPlayer,
              const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
        call.setArguments(arguments);
        return bus_.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    QVariant Property(const QString& name, const QString& interface = kPlayer) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << interface << name;
        const QDBusMessage reply = bus_.call(get, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return reply.arguments().front().value<QDBusVariant>().variant();
    }
    QString Status() { return Property(QStringLiteral("PlaybackStatus")).toString(); }
    QVariantMap Metadata() {
        QVariantMap metadata;
        Property(QStringLiteral("Metadata")).value<QDBusArgument>() >> metadata;
        return metadata;
    }
    QString Title() { return Metadata().value(QStringLiteral("xesam:title")).toString(); }

private:
    QDBusConnection bus_;
};

class QtMediaBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only where the build put it under a bus of its own.
        if (std::getenv("MELOVIA_PRIVATE_SESSION_BUS") == nullptr ||
            std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
            GTEST_SKIP()
                << "needs a private session bus: run through ctest, which uses dbus-run-session";
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gui_ = std::make_unique<gui::qt::QtGui>(argc_, argv_, resources::IconPngs());
        QDBusConnection client =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, kClientConnection);
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(client.connect({}, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"), &changes_,
                                   SLOT(Changed(QString, QVariantMap, QStringList))));
        ASSERT_TRUE(client.connect({}, kPath, kPlayer, QStringLiteral("Seeked"), &changes_,
                                   SLOT(Seeked(qlonglong))));
        platform_ = std::make_unique<Platform>(Platform{*gui_, audio_, web_, http_, internet_});
        StartUpSources sources;
        sources.pictures = {resources::BackgroundImagePng(), resources::KnobImagePng(),
                            resources::VolumeTrackImagePng(), resources::PlayPauseImagePng()};
        ASSERT_TRUE(StartUp(app_, *platform_, sources).mainWindowOpened);
        // A search has listed three results.
        for (int i = 0; i < 3; ++i) {
            gui_->ListAppend(ui::TrackList,
                             std::to_string(i) + "     Track " + std::to_string(i) + "\n0:10");
            app_.trackUrls.Set(i, "http://127.0.0.1/" + std::to_string(i) + ".mp3");
            app_.trackTitles.Set(i, "Track " + std::to_string(i));
        }
        actions_ = RealActions();
        // The station's playlist fetch is not what is tested here.
        actions_.openStation = [](AppState& app, Platform& platform) {
            platform.audio.StreamFree(app.stream);
            app.stream = platform.audio.StreamCreateUrl("http://127.0.0.1/station");
            platform.audio.ChannelPlay(app.stream, false);
        };
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(kClientConnection);
        QCoreApplication::processEvents();
    }

    // Runs on the GUI thread between events and waits for it.
    template <typename F>
    auto OnGuiThread(F work) {
        auto answer = std::make_shared<std::promise<decltype(work())>>();
        auto future = answer->get_future();
        gui_->PostToGuiThread([answer, work] { answer->set_value(work()); });
        EXPECT_EQ(future.wait_for(5s), std::future_status::ready);
        return future.get();
    }
    // The user double-clicks a row of the list, as a real click reaches the layer.
    void DoubleClickRow(int row) {
        OnGuiThread([this, row] {
            auto* table = static_cast<QTableWidget*>(gui_->WidgetOf(ui::TrackList));
            const QPoint at = table->visualItemRect(table->item(row, 0)).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            return true;
        });
    }
    int Selection() {
        return OnGuiThread([this] { return gui_->ListSelection(ui::TrackList); });
    }
    int Paused() {
        return OnGuiThread([this] { return app_.paused; });
    }

    void Drive(BusClient& client) {
        ASSERT_TRUE(client.WaitFor([&] { return client.ServicePresent(); }));
        EXPECT_EQ(
            client.Property(QStringLiteral("Identity"), QStringLiteral("org.mpris.MediaPlayer2"))
                .toString(),
            QStringLiteral("Melovia"));
        EXPECT_EQ(client.Status(), QStringLiteral("Stopped"));

        DoubleClickRow(0);
        ASSERT_TRUE(client.WaitFor([&] { return client.Status() == QStringLiteral("Playing"); }));
        EXPECT_EQ(client.Title(), QStringLiteral("Track 0"));
        EXPECT_EQ(client.Metadata().value(QStringLiteral("mpris:length")).toLongLong(), 10'000'000);
        EXPECT_TRUE(client.Property(QStringLiteral("CanSeek")).toBool());

        changes_.Clear();
        ASSERT_TRUE(client.Call(QStringLiteral("PlayPause")));
        EXPECT_TRUE(client.WaitFor([&] { return client.Status() == QStringLiteral("Paused"); }));
        EXPECT_EQ(Paused(), 1);
        EXPECT_TRUE(client.WaitFor(
            [&] { return changes_.Names().contains(QStringLiteral("PlaybackStatus")); }));
        ASSERT_TRUE(client.Call(QStringLiteral("PlayPause")));
        EXPECT_TRUE(client.WaitFor([&] { return client.Status() == QStringLiteral("Playing"); }));
        EXPECT_EQ(Paused(), 0);

        ASSERT_TRUE(client.Call(QStringLiteral("Next")));
        EXPECT_TRUE(client.WaitFor([&] { return client.Title() == QStringLiteral("Track 1"); }));
        EXPECT_EQ(Selection(), 1);
        EXPECT_TRUE(
            client.WaitFor([&] { return changes_.Names().contains(QStringLiteral("Metadata")); }));

        // A panel's position slider: the track is named, so a late request cannot move another.
        const QVariant trackId = client.Metadata().value(QStringLiteral("mpris:trackid"));
        ASSERT_TRUE(client.Call(QStringLiteral("SetPosition"), kPlayer,
                                {trackId, QVariant::fromValue(qlonglong{4'000'000})}));
        EXPECT_TRUE(client.WaitFor(
            [&] { return client.Property(QStringLiteral("Position")).toLongLong() == 4'000'000; }));
        EXPECT_TRUE(client.WaitFor(
            [&] { return changes_.Names().contains(QStringLiteral("Seeked 4000000")); }));

        // A station of a genre: live, so no seeking and no walking the list.
        OnGuiThread([this] {
            app_.radioMode = 1;
            app_.radioLevel = 1;
            return true;
        });
        DoubleClickRow(2);
        EXPECT_TRUE(
            client.WaitFor([&] { return client.Title() == QStringLiteral("2     Track 2"); }));
        const QString caption =
            OnGuiThread([this] { return gui_->WidgetOf(ui::MainWindow)->windowTitle(); });
        EXPECT_FALSE(client.Property(QStringLiteral("CanSeek")).toBool());
        EXPECT_FALSE(client.Property(QStringLiteral("CanGoNext")).toBool());
        EXPECT_FALSE(client.Metadata().contains(QStringLiteral("mpris:length")));

        // The station names its song: the desktop hears of it, and of the next.
        changes_.Clear();
        SetStationTitle("Artist - Song");
        EXPECT_TRUE(client.WaitFor([&] { return client.Title() == QStringLiteral("Song"); }));
        QVariantMap metadata = client.Metadata();
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
                  QStringList{QStringLiteral("Artist")});
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(),
                  QStringLiteral("2     Track 2"));
        EXPECT_TRUE(
            client.WaitFor([&] { return changes_.Names().contains(QStringLiteral("Metadata")); }));
        changes_.Clear();
        SetStationTitle("Кино - Группа крови");
        EXPECT_TRUE(
            client.WaitFor([&] { return client.Title() == QString::fromUtf8("Группа крови"); }));
        EXPECT_TRUE(
            client.WaitFor([&] { return changes_.Names().contains(QStringLiteral("Metadata")); }));
        EXPECT_EQ(OnGuiThread([this] { return gui_->WidgetOf(ui::MainWindow)->windowTitle(); }),
                  caption)
            << "the caption still names the station";
    }
    // What the station's stream now says it plays.
    void SetStationTitle(const std::string& title) {
        OnGuiThread([this, title] {
            audio_.stream(app_.stream).tags = title;
            return true;
        });
    }

    int argc_ = 1;
    char name_[24] = "qt_media_bus_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<gui::qt::QtGui> gui_;
    LengthAudio audio_;
    ScriptedGetToFile web_;
    ScriptedGetToFile http_;
    ScriptedStreamedDownload internet_;
    std::unique_ptr<Platform> platform_;
    AppState app_;
    Actions actions_;
    PropertyChangeLog changes_;
};

TEST_F(QtMediaBusTest, PanelControlsThePlayerAndReadsWhatPlays) {
    std::thread clientThread([this] {
        BusClient client;
        Drive(client);
        // Quit ends the loop as the close box does; should the bus fail, the close box does it.
        if (!client.Call(QStringLiteral("Quit"), QStringLiteral("org.mpris.MediaPlayer2"))) {
            ADD_FAILURE() << "Quit over the bus failed";
            gui_->PostToGuiThread([this] { gui_->WidgetOf(ui::MainWindow)->close(); });
        }
    });
    EXPECT_EQ(RunEventLoop(app_, *platform_, actions_), 0);
    clientThread.join();

    const std::vector<std::string>& log = audio_.log();
    const auto logged = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(logged("StreamCreateUrl http://127.0.0.1/0.mp3"));
    EXPECT_TRUE(logged("ChannelPause 1"));
    EXPECT_TRUE(logged("StreamCreateUrl http://127.0.0.1/1.mp3"));
    EXPECT_TRUE(logged("StreamCreateUrl http://127.0.0.1/station"));
}

}  // namespace

#include "QtMediaBusTest.moc"
