// The headless backend: a virtual clock, injected input, frames kept in memory.
//
// On its own (a tool, a test calling the window functions directly) it never
// blocks: waiting with a deadline jumps the clock to it, and waiting with no
// deadline and no input ends the run. Driven by the test harness it instead hands
// control to the harness whenever the program waits, and resumes when the harness
// gives input or moves the clock (see tests/support/harness.h).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    double DisplayScale(int, int, int, int) override { return scale_; }
    bool OpenWindow(const std::string& caption, int x, int y, int clientWidth, int clientHeight) override;
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    std::uint64_t NowMs() override { return now_; }
    bool Wait(std::uint64_t deadlineMs, std::vector<InputEvent>& events) override;
    void Present(const Surface& frame, const FramePlacement& placement, const std::vector<FrameRect>& changed) override;
    void ShowPointer(bool visible) override { pointerVisible_ = visible; }
    void PlayPcm(const Pcm& pcm) override;
    void ExpectPresses(bool expect) override { expectPresses_ = expect; }
    void ShowMessageBox(const std::string& text, const std::string& caption) override;

    // ---- Driving from another thread (the harness) ----
    // Switches to driven mode: from now on Wait() blocks until the driver resumes.
    void BeginDriven();
    // Gives the program its turn and blocks until it waits again (or `finished`
    // says it ended). `finished` is read under the backend's lock.
    void Resume(const bool& finished);
    void Inject(const InputEvent& event) { pending_.push_back(event); }
    // The display scale the next main window opens at (1 unless set).
    void SetDisplayScale(double scale) { scale_ = scale; }
    void SetNow(std::uint64_t now) { now_ = now; }
    // The deadline the program waits for (kNoDeadline: input only).
    std::uint64_t WaitingDeadline() const { return waitDeadline_; }
    // Makes the next Wait() return false: the program's loop ends.
    void RequestEnd() { endRequested_ = true; }
    // Called by the program thread when WinMain has returned.
    void MarkFinished(bool& finished);

    // ---- What happened ----
    const std::string& Caption() const { return caption_; }
    bool WindowOpen() const { return windowOpen_; }
    bool PointerVisible() const { return pointerVisible_; }
    int FramesPresented() const { return framesPresented_; }
    int OpenedWidth() const { return openedWidth_; }    // the client area it opened with, physical
    int OpenedHeight() const { return openedHeight_; }
    const FramePlacement& LastPlacement() const { return lastPlacement_; }  // of the last frame shown
    const std::vector<FrameRect>& LastChanged() const { return lastChanged_; }  // what it said changed
    bool ExpectingPresses() const { return expectPresses_; }  // what ExpectPresses said last
    int PcmStarted() const { return pcmStarted_; }
    int LastPcmFrames() const { return lastPcmFrames_; }
    int LastPcmPeak() const { return lastPcmPeak_; }  // the loudest sample of the last PCM
    const std::vector<std::string>& MessageBoxes() const { return messageBoxes_; }

private:
    std::string caption_;
    bool windowOpen_ = false;
    double scale_ = 1.0;
    int openedWidth_ = 0;
    int openedHeight_ = 0;
    FramePlacement lastPlacement_;
    std::vector<FrameRect> lastChanged_;
    std::uint64_t now_ = 0;
    std::deque<InputEvent> pending_;
    bool pointerVisible_ = true;
    int framesPresented_ = 0;
    bool expectPresses_ = false;
    int pcmStarted_ = 0;
    int lastPcmFrames_ = 0;
    int lastPcmPeak_ = 0;
    std::vector<std::string> messageBoxes_;

    bool driven_ = false;
    bool programTurn_ = false;
    bool endRequested_ = false;
    std::uint64_t waitDeadline_ = kNoDeadline;
    std::mutex mutex_;
    std::condition_variable turn_;
};

}  // namespace platform
