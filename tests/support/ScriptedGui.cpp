/*
 * Implements the scripted GUI as maps of windows, controls and pictures. These are mostly reached
 * with operator[], so touching an unknown number creates a default entry instead of failing. Calls
 * that build the interface append to log_, while setters of colours, text and values only store
 * what they are given. Events come from a queue the test fills. WaitEvent first runs any tasks
 * posted from other threads, then takes the next event; for a queued tick it runs the timer. Once
 * the queue is empty it reports a close request for window 0.
 */
#include "tests/support/ScriptedGui.h"

namespace {
// Marks an Other event as a timer tick. WaitEvent recognises it and sets the control back to 0
// before the event is returned.
constexpr int kTimerTickMarker = -12345;
}

void ScriptedGui::PushControlEvent(int control, gui::EventType type, int window) {
    gui::Event event;
    event.kind = gui::EventKind::ControlEvent;
    event.control = control;
    event.window = window;
    event.type = type;
    PushEvent(event);
}

void ScriptedGui::PushTimerTick() {
    gui::Event event;
    event.kind = gui::EventKind::Other;
    event.control = kTimerTickMarker;
    PushEvent(event);
}

// Only the first column of each row is returned.
std::vector<std::string> ScriptedGui::ListRows(int control) {
    std::vector<std::string> rows;
    for (const Row& row : controls_[control].rows) rows.push_back(row.column0);
    return rows;
}

bool ScriptedGui::OpenWindow(int window, int clientWidth, int clientHeight,
                             const std::string& title, bool minimiseBox) {
    log_.push_back("OpenWindow " + std::to_string(window));
    Window& w = windows_[window];
    w.width = clientWidth;
    w.height = clientHeight;
    w.title = title;
    w.minimiseBox = minimiseBox;
    return true;
}

void ScriptedGui::SetWindowColour(int window, gui::Rgb colour) { windows_[window].colour = colour; }

void ScriptedGui::SetWindowBackground(int window, int picture) {
    windows_[window].backgroundPicture = picture;
}

void ScriptedGui::SetWindowTitle(int window, const std::string& title) {
    windows_[window].title = title;
}

void ScriptedGui::ShowWindow(int window, bool visible) {
    log_.push_back((visible ? "ShowWindow " : "HideWindow ") + std::to_string(window));
    windows_[window].visible = visible;
}

void ScriptedGui::AcceptFileDrops(int window) {
    log_.push_back("AcceptFileDrops " + std::to_string(window));
    windows_[window].acceptsDrops = true;
}

void ScriptedGui::RaiseWindow(int window) {
    log_.push_back("RaiseWindow " + std::to_string(window));
    windows_[window].visible = true;
}

void ScriptedGui::CreateControl(const gui::ControlSpec& spec) {
    log_.push_back("CreateControl " + std::to_string(spec.number));
    Control& c = controls_[spec.number];
    c.spec = spec;
    c.width = spec.width;
    c.height = spec.height;
    c.text = spec.text;
}

void ScriptedGui::SetTextColours(int control, gui::Rgb text, gui::Rgb background) {
    controls_[control].textColour = text;
    controls_[control].backgroundColour = background;
}

void ScriptedGui::SetTooltip(int control, const std::string& text) {
    log_.push_back("SetTooltip " + std::to_string(control));
    controls_[control].tooltip = text;
}

std::string ScriptedGui::ControlText(int control) { return controls_[control].text; }

void ScriptedGui::SetControlText(int control, const std::string& text) {
    controls_[control].text = text;
}

void ScriptedGui::SetAccessibleRole(int control, gui::AccessibleRole role) {
    controls_[control].accessibleRole = role;
}

void ScriptedGui::SetAccessibleName(int control, const std::string& name) {
    controls_[control].accessibleName = name;
}

void ScriptedGui::SetAccessibleValue(int control, int value, int minimum, int maximum) {
    Control& c = controls_[control];
    c.accessibleValue = value;
    c.accessibleMinimum = minimum;
    c.accessibleMaximum = maximum;
}

void ScriptedGui::SetListColours(int control, gui::Rgb background, gui::Rgb text, gui::Rgb grid) {
    Control& c = controls_[control];
    c.backgroundColour = background;
    c.textColour = text;
    c.gridColour = grid;
}

void ScriptedGui::InsertListColumn(int control, int index, const std::string& header, int width) {
    auto& columns = controls_[control].columns;
    // The index is clamped into [0, size]: a negative index inserts at the front, and one past the
    // end appends.
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), columns.size());
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), Column{header, width});
}

void ScriptedGui::ListClear(int control) {
    controls_[control].rows.clear();
    // A cleared list also loses its selection; -1 means nothing is selected.
    controls_[control].selection = -1;
}

void ScriptedGui::ListAppend(int control, const std::string& rowText) {
    // Text before the first line feed goes to column 0 and the rest to column 1. With no line
    // feed, column 1 stays empty. For example, "Title\nArtist" gives "Title" and "Artist".
    const auto lineFeed = rowText.find('\n');
    Row row;
    row.column0 = rowText.substr(0, lineFeed);
    if (lineFeed != std::string::npos) row.column1 = rowText.substr(lineFeed + 1);
    controls_[control].rows.push_back(row);
}

int ScriptedGui::ListRowCount(int control) {
    return static_cast<int>(controls_[control].rows.size());
}

std::string ScriptedGui::ListRowText(int control, int row) {
    const auto& rows = controls_[control].rows;
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    return rows[static_cast<std::size_t>(row)].column0;
}

int ScriptedGui::ListSelection(int control) { return controls_[control].selection; }

void ScriptedGui::ListSelect(int control, int row) {
    Control& c = controls_[control];
    // A row out of range selects nothing instead of keeping the old selection.
    c.selection = row >= 0 && row < static_cast<int>(c.rows.size()) ? row : -1;
}

void ScriptedGui::SetProgressRange(int control, int low, int high) {
    controls_[control].progressLow = low;
    controls_[control].progressHigh = high;
}

void ScriptedGui::SetProgressPosition(int control, int position) {
    controls_[control].progressPosition = position;
}

void ScriptedGui::CreatePicture(int picture, int width, int height) {
    log_.push_back("CreatePicture " + std::to_string(picture));
    pictures_[picture] = gui::Picture(width, height);
}

bool ScriptedGui::LoadPicture(int picture, const std::vector<unsigned char>& png) {
    log_.push_back("LoadPicture " + std::to_string(picture));
    // No decoding here: the size from the PNG header is all the program's logic needs.
    if (png.size() < 24) return false;
    const auto be32 = [&](std::size_t at) {
        return static_cast<int>((png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]);
    };
    gui::Picture p(be32(16), be32(20));
    // Every pixel starts as fully transparent black.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.Set(x, y, {0, 0, 0, 0});
    pictures_[picture] = p;
    return true;
}

gui::Picture& ScriptedGui::PictureBuffer(int picture) { return pictures_[picture]; }

void ScriptedGui::CreateFont(int font, const std::string& family, int points) {
    log_.push_back("CreateFont " + std::to_string(font) + " " + family + " " + std::to_string(points));
}

void ScriptedGui::DrawText(int picture, int font, int x, int y, const std::string& text,
                           gui::Rgb colour, gui::Rgb background) {
    textsDrawn_.push_back({picture, font, x, y, text, colour, background});
}

void ScriptedGui::SetControlPicture(int control, int picture) {
    // picturesHanded_ counts each hand-over. The control's width and height then follow the
    // picture's, replacing the size from its spec.
    ++picturesHanded_;
    Control& c = controls_[control];
    c.pictureNumber = picture;
    c.shown = pictures_[picture];
    c.width = c.shown.width();
    c.height = c.shown.height();
}

// Recurses through spec.parent, adding each control's x and y, until it reaches a number with no
// control: a window, which sits at kClientOrigin. For example, a control at (10, 5) inside one at
// (20, 30) comes out at kClientOrigin plus (30, 35).
gui::Point ScriptedGui::ClientOrigin(int number) {
    const auto found = controls_.find(number);
    if (found == controls_.end()) return kClientOrigin;  // a window
    const gui::Point parent = ClientOrigin(found->second.spec.parent);
    return {parent.x + found->second.spec.x, parent.y + found->second.spec.y};
}

// The right and bottom edges come from the control's current width and height, which a handed
// picture may have changed.
gui::Rect ScriptedGui::ControlScreenRect(int control) {
    const gui::Point origin = ClientOrigin(control);
    const Control& c = controls_[control];
    return {origin.x, origin.y, origin.x + c.width, origin.y + c.height};
}

// pointer_ is in screen coordinates and is shifted by kClientOrigin. It is -1 when either
// coordinate falls outside the window's client size, even though only x is returned.
int ScriptedGui::PointerClientX(int window) {
    const Window& w = windows_[window];
    const int x = pointer_.x - kClientOrigin.x;
    const int y = pointer_.y - kClientOrigin.y;
    return x >= 0 && x < w.width && y >= 0 && y < w.height ? x : -1;
}

int ScriptedGui::ControlX(int control) { return controls_[control].spec.x; }

// Answers are handed out one per query, in order; once the list runs out, the button reads as
// released.
bool ScriptedGui::LeftButtonHeld() {
    const auto index = static_cast<std::size_t>(leftButtonQueries_++);
    return index < leftButtonAnswers_.size() && leftButtonAnswers_[index];
}

gui::Event ScriptedGui::WaitEvent() {
    // Posted tasks run before each event is taken, in the order they were posted.
    PumpPosted();
    if (events_.empty()) {  // the script is over: close the main window
        gui::Event close;
        close.kind = gui::EventKind::CloseRequest;
        close.window = 0;
        return close;
    }
    gui::Event event = events_.front();
    events_.pop_front();
    if (event.kind == gui::EventKind::Other && event.control == kTimerTickMarker) {
        RunTimer();
        event.control = 0;
    }
    return event;
}

// Only one handler is kept, so a later call replaces it. The period is only recorded: the handler
// runs when WaitEvent takes a queued tick.
void ScriptedGui::StartTimer(int milliseconds, std::function<void()> handler) {
    log_.push_back("StartTimer " + std::to_string(milliseconds));
    timerPeriod_ = milliseconds;
    timer_ = std::move(handler);
}

void ScriptedGui::PostToGuiThread(std::function<void()> task) {
    // Other threads may post while the GUI thread pumps, so the queue of posted tasks is guarded
    // by postedMutex_.
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
    postedArrived_.notify_all();
}

std::size_t ScriptedGui::PostedWaiting() {
    const std::lock_guard lock(postedMutex_);
    return posted_.size();
}

// Waits up to wait for a first task, then takes the whole queue in one swap. Tasks posted while
// these run wait for the next pump. Returns whether anything ran.
bool ScriptedGui::PumpPosted(std::chrono::milliseconds wait) {
    std::deque<std::function<void()>> tasks;
    {
        std::unique_lock lock(postedMutex_);
        postedArrived_.wait_for(lock, wait, [&] { return !posted_.empty(); });
        tasks.swap(posted_);
    }
    // Outside the lock: a task may post again, as on the real layer.
    for (auto& task : tasks) task();
    return !tasks.empty();
}

void ScriptedGui::ShowWarning(const std::string& caption, const std::string& text) {
    // Each warning is stored as caption|text.
    warnings_.push_back(caption + "|" + text);
}

std::string ScriptedGui::OpenFileDialog(const std::string& filter) {
    fileDialogFilters_.push_back(filter);
    // whileDialogOpen_ runs while the dialog counts as open, before the scripted answer is
    // returned.
    if (whileDialogOpen_) whileDialogOpen_();
    return fileDialogAnswer_;
}
