/*
 * Runs a program's WinMain on its own thread and steers it from the test thread through a headless
 * backend. Input calls queue events and then resume the program, while time is moved by setting
 * the backend's clock to one timer deadline after another. Clicks given in canvas coordinates are
 * first turned into physical pixels. The queries read the platform's global state, such as
 * windows, painted text, frame and cue log, or the backend's record of what it last presented, so
 * their answers hold for the moment between two steps.
 */
#include "support/harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/headless.h"

namespace harness {

using platform::InputEvent;
using platform::InputKind;

// Both threads use this object. The program thread holds a plain pointer to it, so it must stay at
// one address and outlive that thread; the destructor's join ensures the latter.
struct Program::Impl {
    platform::HeadlessBackend backend;
    std::thread thread;
    bool finished = false;
    int exitCode = 0;

    void Run() { backend.Resume(finished); }
    // Only queues the event; nothing is handed over until Run. Resize reuses x and y for the new
    // width and height, and key events leave them 0.
    void Send(InputKind kind, int x, int y, int key = 0) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.key = key;
        backend.Inject(e);
    }
};

Program::Program(WinMainFunction winMain, Options options) : impl_(std::make_unique<Impl>()) {
    // The reset comes before the DPI, scale and backend are set, so that it cannot undo them.
    platform::ResetPlatform();
    platform::SetLogicalDpi(options.dpi, options.dpi);
    impl_->backend.SetDisplayScale(options.scale);
    platform::SetBackend(&impl_->backend);
    impl_->backend.BeginDriven();
    Impl* impl = impl_.get();
    auto before = options.beforeStart;
    impl_->thread = std::thread([impl, winMain, before] {
        if (before) before();
        // WinMain takes a writable char*, which a string literal cannot supply.
        static char commandLine[] = "";
        const int code = winMain(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000)), nullptr,
                                 commandLine, SW_SHOWNORMAL);
        SDL_TLSCleanup();  // SDL's error text for this thread (a glyph too small to draw, ...)
        // Stored before the finish is announced, so a test that sees Ended() also finds the exit
        // code in place.
        impl->exitCode = code;
        impl->backend.MarkFinished(impl->finished);
    });
    // The constructor returns only after this first run, so a test can query or click straight
    // away.
    impl_->Run();
}

// A program still running is asked to end and resumed once more so that it can. The join must come
// before the backend is detached and Impl destroyed, because the thread uses both, and destroying
// a joinable std::thread terminates the process.
Program::~Program() {
    if (!impl_->finished) {
        impl_->backend.RequestEnd();
        impl_->Run();
    }
    impl_->thread.join();
    platform::SetBackend(nullptr);
}

void Program::PumpUntilIdle() { impl_->Run(); }

bool Program::ClickCentreOf(const std::optional<ChildInfo>& child) {
    if (!child || !child->visible) return false;
    ClickAt((child->rect.left + child->rect.right) / 2, (child->rect.top + child->rect.bottom) / 2);
    return true;
}

void Program::Click(int id) {
    if (!ClickCentreOf(Child(id))) ADD_FAILURE() << "Click(" << id << "): no visible control with that ID";
}

void Program::ClickCaption(const std::string& caption) {
    if (!ClickCentreOf(ChildByCaption(caption))) {
        ADD_FAILURE() << "ClickCaption(\"" << caption << "\"): no visible control with that caption";
    }
}

POINT Program::PhysicalPoint(int x, int y) const {
    const platform::Canvas& canvas = platform::CurrentCanvas();
    // A logical pixel v covers the physical pixels from ToPhysical(v) up to, but not including,
    // ToPhysical(v + 1). If 10 maps to 30 and 11 to 33, it covers 30 to 32 and the middle is (30 +
    // 33 - 1) / 2 = 31. When both map to the same pixel the range is empty and that pixel is used.
    // The offset then moves the result from the canvas into the client area.
    auto middle = [](int v, int offset) {
        const int first = platform::ToPhysical(v);
        const int end = platform::ToPhysical(v + 1);
        return offset + (end > first ? (first + end - 1) / 2 : first);
    };
    return POINT{middle(x, canvas.offset.x), middle(y, canvas.offset.y)};
}

void Program::ClickAt(int x, int y) {
    const POINT at = PhysicalPoint(x, y);
    ClickAtPhysical(at.x, at.y);
}

void Program::MouseDown(int x, int y) {
    const POINT at = PhysicalPoint(x, y);
    MouseDownPhysical(at.x, at.y);
}

void Program::MouseUp(int x, int y) {
    const POINT at = PhysicalPoint(x, y);
    MouseUpPhysical(at.x, at.y);
}

// Press and release are queued together before one run. A test that needs to look at the program
// while the button is held must use the separate down and up calls.
void Program::ClickAtPhysical(int x, int y) {
    impl_->Send(InputKind::MouseDown, x, y);
    impl_->Send(InputKind::MouseUp, x, y);
    impl_->Run();
}

void Program::MouseDownPhysical(int x, int y) {
    impl_->Send(InputKind::MouseDown, x, y);
    impl_->Run();
}

void Program::MouseUpPhysical(int x, int y) {
    impl_->Send(InputKind::MouseUp, x, y);
    impl_->Run();
}

void Program::RightClickAt(int x, int y) {
    const POINT at = PhysicalPoint(x, y);
    impl_->Send(InputKind::RightDown, at.x, at.y);
    impl_->Send(InputKind::RightUp, at.x, at.y);
    impl_->Run();
}

void Program::ResizeClientArea(int width, int height) {
    impl_->Send(InputKind::Resize, width, height);
    impl_->Run();
}

void Program::PressKey(int virtualKey) {
    impl_->Send(InputKind::KeyDown, 0, 0, virtualKey);
    impl_->Send(InputKind::KeyUp, 0, 0, virtualKey);
    impl_->Run();
}

void Program::KeyDown(int virtualKey) {
    impl_->Send(InputKind::KeyDown, 0, 0, virtualKey);
    impl_->Run();
}

void Program::KeyUp(int virtualKey) {
    impl_->Send(InputKind::KeyUp, 0, 0, virtualKey);
    impl_->Run();
}

void Program::CloseWindow() {
    impl_->Send(InputKind::Close, 0, 0);
    impl_->Run();
}

// With the clock at 1000, ms = 700 and a timer due every 300, the program runs at 1300 and 1600;
// 1900 lies past the target, so the clock is then set to 1700 for a last run. A deadline exactly
// on the target is handled inside the loop.
void Program::Advance(int ms) {
    auto& backend = impl_->backend;
    const std::uint64_t target = backend.NowMs() + static_cast<std::uint64_t>(ms);
    while (!impl_->finished) {
        // Read afresh each round, since handling one timer may set, move or remove another.
        const std::uint64_t deadline = backend.WaitingDeadline();
        if (deadline > target) break;
        backend.SetNow(deadline);
        impl_->Run();
    }
    backend.SetNow(target);
    impl_->Run();
}

HWND Program::MainWindow() const { return platform::MainWindow(); }

namespace {
// Copies the window's state, so the result keeps showing that moment after the program moves on.
// Without a font that can be described, the face stays empty and the height 0.
ChildInfo Describe(const platform::Window& w) {
    ChildInfo info;
    info.hwnd = w.handle;
    info.id = w.id;
    info.className = w.className;
    info.text = w.text;
    info.rect = platform::ClientRectOnCanvas(w);
    info.style = w.style;
    info.visible = w.visible;
    info.enabled = w.enabled;
    info.check = w.check;
    LOGFONTA lf{};
    if (w.font != nullptr && platform::DescribeFont(w.font, &lf)) {
        info.fontFace = lf.lfFaceName;
        info.fontHeight = lf.lfHeight;
    }
    return info;
}
}  // namespace

std::vector<ChildInfo> Program::Children() const {
    std::vector<ChildInfo> out;
    const platform::Window* main = platform::FindWindow(platform::MainWindow());
    if (main == nullptr) return out;
    for (HWND child : main->children) {
        if (const platform::Window* w = platform::FindWindow(child)) out.push_back(Describe(*w));
    }
    return out;
}

// Hidden children are found too, which lets a test catch a button in the dark half of its blink.
// If IDs repeat, the earliest child wins.
std::optional<ChildInfo> Program::Child(int id) const {
    for (const ChildInfo& c : Children()) {
        if (c.id == id) return c;
    }
    return std::nullopt;
}

std::optional<ChildInfo> Program::ChildByCaption(const std::string& caption) const {
    for (const ChildInfo& c : Children()) {
        if (c.text == caption) return c;
    }
    return std::nullopt;
}

std::vector<platform::TextRun> Program::TextRuns() const { return platform::LastPaintRuns(platform::MainWindow()); }

// The text must equal one whole run, spaces included; words painted as separate runs are not
// joined.
bool Program::ShowsText(const std::string& text) const {
    for (const auto& run : TextRuns()) {
        if (run.text == text) return true;
    }
    return false;
}

const platform::Surface& Program::Frame() const { return platform::Frame(); }
bool Program::SavePng(const std::string& path) const { return platform::WritePng(platform::Frame(), path); }

const platform::Canvas& Program::Canvas() const { return platform::CurrentCanvas(); }

bool Program::ExpectingPresses() const { return impl_->backend.ExpectingPresses(); }

const std::vector<platform::FrameRect>& Program::LastPresentedChanges() const { return impl_->backend.LastChanged(); }

platform::Surface Program::ShownClientArea() const {
    const platform::FramePlacement& at = impl_->backend.LastPlacement();
    const platform::Surface& frame = platform::Frame();
    platform::Surface shown;
    shown.Resize(at.clientWidth, at.clientHeight, at.margin);
    for (int y = 0; y < frame.height; ++y) {
        const int row = at.y + y;
        // The frame may be larger than the client area or partly outside it, so pixels beyond the
        // edges are dropped. With at.y = -5, frame rows 0 to 4 are skipped and row 5 lands on row
        // 0.
        if (row < 0 || row >= shown.height) continue;
        for (int x = 0; x < frame.width; ++x) {
            const int column = at.x + x;
            if (column >= 0 && column < shown.width) {
                shown.pixels[static_cast<std::size_t>(row) * shown.width + column] = frame.At(x, y);
            }
        }
    }
    return shown;
}

int Program::OpenedWidth() const { return impl_->backend.OpenedWidth(); }
int Program::OpenedHeight() const { return impl_->backend.OpenedHeight(); }

std::size_t Program::CueMark() const { return platform::CueLog().size(); }

std::vector<std::string> Program::CuesSince(std::size_t mark) const {
    std::vector<std::string> names;
    for (const auto& cue : CueRecordsSince(mark)) names.push_back(cue.name);
    return names;
}

std::vector<platform::CueRecord> Program::CueRecordsSince(std::size_t mark) const {
    const auto& log = platform::CueLog();
    // A mark equal to the log's size means nothing was heard since. A larger one, left from a
    // longer log, also gives an empty list instead of an iterator past the end.
    if (mark >= log.size()) return {};
    return std::vector<platform::CueRecord>(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
}

int Program::LiveGdiObjects() const { return platform::LiveGdiObjects(); }
int Program::CursorCounter() const { return platform::CursorCounter(); }
bool Program::Ended() const { return impl_->finished; }
int Program::ExitCode() const { return impl_->exitCode; }
std::uint64_t Program::NowMs() const { return impl_->backend.NowMs(); }

std::int64_t Program::SleepsForMs() const {
    const std::uint64_t deadline = impl_->backend.WaitingDeadline();
    // Tested before the subtraction, so the marker for no deadline is never treated as a time. A
    // deadline of 1300 at clock 1000 gives 300.
    if (deadline == platform::kNoDeadline) return -1;
    return static_cast<std::int64_t>(deadline) - static_cast<std::int64_t>(impl_->backend.NowMs());
}

}  // namespace harness
