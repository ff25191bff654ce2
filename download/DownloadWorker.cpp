// Threads: everything here runs on the download worker thread, except the
// lambdas handed to handOff.RunOnGuiThread, which run on the GUI thread and
// touch only the toolkit (through the Gui reference) and the values they
// captured by copy.
#include "download/DownloadWorker.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "download/DownloadText.h"
#include "platform/files/ScratchFile.h"
#include "platform/text/Cp1251.h"
#include "state/Controls.h"

using text::operator""_cp1251;

namespace {

constexpr std::size_t kPieceBytes = 40960;
constexpr std::size_t kContentLengthBuffer = 20;
constexpr char kSizeAgent[] = "Melovia/0.1";
constexpr std::int64_t kBarLimit = 0x7FFFFFFF;  // a progress bar counts in int

// The bar's range and position in units that fit it: bytes while the size
// fits, else bytes shifted right as far as needed.
struct BarScale {
    int shift = 0;
    explicit BarScale(std::int64_t size) {
        while ((size >> shift) > kBarLimit) ++shift;
    }
    int operator()(std::int64_t bytes) const { return static_cast<int>(bytes >> shift); }
};

// The dialog as the worker sees it: each call is carried out on the GUI
// thread; false once the worker is stopped.
class Dialog {
public:
    Dialog(const gui::HandOff& handOff, std::stop_token stop) : handOff_(handOff), stop_(std::move(stop)) {}

    bool Change(std::function<void(gui::Gui&)> change) {
        gui::Gui& gui = handOff_.gui();
        return handOff_.RunOnGuiThread([&gui, change = std::move(change)] { change(gui); }, stop_) ==
               gui::HandOffResult::Applied;
    }
    bool SetText(int control, std::string text) {
        return Change([control, text = std::move(text)](gui::Gui& gui) { gui.SetControlText(control, text); });
    }

private:
    const gui::HandOff& handOff_;
    std::stop_token stop_;
};

}  // namespace

std::int64_t QueryContentLength(net::StreamedDownload& internet, const std::string& url, std::stop_token stop) {
    const auto session = internet.OpenSession(net::Access::Preconfigured, kSizeAgent, stop);
    if (!session) return 0;
    const auto transfer = session->OpenUrl(url);
    if (!transfer) return 0;
    const std::optional<std::string> text = transfer->ContentLengthText(kContentLengthBuffer);
    return text ? ReadContentLength(*text) : 0;
}

void DownloadWorker(const DownloadJob& job, net::StreamedDownload& internet, const gui::HandOff& handOff,
                    std::stop_token stop) {
    Dialog dialog(handOff, stop);
    const std::string name = SafeFileName(StripRowNumber(job.nameText));
    std::vector<char> buffer(kPieceBytes, 0);
    std::int64_t total = 0;

    // Written beside the target and moved over it only when complete, so a
    // failed or stopped download never costs an earlier good file.
    files::ScratchFile file(text::PathFromCp1251(name));

    auto session = internet.OpenSession(net::Access::Direct, "", stop);
    auto transfer = session ? session->OpenUrl(job.url) : nullptr;
    const std::int64_t size = std::max<std::int64_t>(0, QueryContentLength(internet, job.url, stop));
    const BarScale scale(size);
    if (!dialog.SetText(ui::DownloadSizeLabel, SizeLabelText(size))) return;
    if (!dialog.Change([high = scale(size)](gui::Gui& gui) { gui.SetProgressRange(ui::DownloadProgress, 0, high); }))
        return;

    net::ReadStatus ended = net::ReadStatus::Failed;
    bool written = file.is_open();
    while (transfer) {
        const net::ReadResult piece = transfer->Read(buffer.data(), buffer.size());
        if (piece.status != net::ReadStatus::Data || piece.count == 0) {
            ended = piece.status;
            break;
        }
        total += static_cast<std::int64_t>(piece.count);
        // The label and the bar in one trip to the GUI thread, in that order.
        const bool moveBar = total <= size;
        if (!dialog.Change([text = ReceivedLabelText(total), moveBar, at = scale(total)](gui::Gui& gui) {
                gui.SetControlText(ui::DownloadReceivedLabel, text);
                if (moveBar) gui.SetProgressPosition(ui::DownloadProgress, at);
            }))
            return;
        if (stop.stop_requested()) return;
        if (written) written = std::fwrite(buffer.data(), 1, piece.count, file.file()) == piece.count;
    }
    if (ended == net::ReadStatus::Cancelled) return;

    // A body shorter than its announced size is not the file.
    const bool opened = transfer != nullptr;
    const bool complete = opened && ended == net::ReadStatus::End && (size == 0 || total >= size);
    transfer.reset();
    session.reset();
    std::string failure;
    if (!file.is_open() || !written) failure = "Не удалось записать файл"_cp1251;
    else if (!opened) failure = "Не удалось открыть адрес"_cp1251;
    else if (!complete) failure = "Загрузка прервана"_cp1251;
    else if (!file.Commit()) failure = "Не удалось записать файл"_cp1251;

    if (failure.empty()) {
        if (!dialog.Change([](gui::Gui& gui) {
                gui.SetWindowTitle(ui::DownloadWindow, "Файл успешно сохранён!"_cp1251);
            }))
            return;
    } else if (!dialog.SetText(ui::DownloadReceivedLabel, failure)) {
        return;
    }
    dialog.Change([](gui::Gui& gui) { gui.SetProgressPosition(ui::DownloadProgress, 0); });
}
