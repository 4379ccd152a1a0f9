/*
 * Keeps what the program shows, plays and reports in plain fields, and passes control between a
 * program thread and a driver thread. programTurn_, changed under mutex_, says whose turn it is;
 * both sides sleep on one condition variable, each with its own predicate.
 */
#include "platform/backend/headless.h"

#include <algorithm>
#include <cstdlib>

#include "platform/report.h"

namespace platform {

bool HeadlessBackend::OpenWindow(const std::string& caption, int, int, int clientWidth, int clientHeight) {
    caption_ = caption;
    windowOpen_ = true;
    openedWidth_ = clientWidth;
    openedHeight_ = clientHeight;
    return true;
}

void HeadlessBackend::Present(const Surface&, const FramePlacement& placement, const std::vector<FrameRect>& changed) {
    ++framesPresented_;
    lastPlacement_ = placement;
    lastChanged_ = changed;
}

void HeadlessBackend::PlayPcm(const Pcm& pcm) {
    lastPcmFrames_ = pcm.frames();
    lastPcmPeak_ = 0;
    // Widened to int before abs, so a sample of -32768 counts as 32768, which an int16_t cannot
    // hold.
    for (std::int16_t sample : pcm.samples) lastPcmPeak_ = std::max(lastPcmPeak_, std::abs(static_cast<int>(sample)));
    ++pcmStarted_;
}

void HeadlessBackend::ShowMessageBox(const std::string& text, const std::string& caption) {
    Report("%s: %s", caption.c_str(), text.c_str());
    messageBoxes_.push_back(text);
}

bool HeadlessBackend::Wait(std::uint64_t deadlineMs, std::vector<InputEvent>& events) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (pending_.empty() && !endRequested_ && deadlineMs > now_) {
        if (!driven_) {
            if (deadlineMs == kNoDeadline) return false;  // nothing will ever come
            now_ = deadlineMs;
            return true;
        }
        // Hand the turn to the driver and sleep until it gives it back. The driver
        // may have changed windows directly meanwhile, so the loop looks again
        // even when no input came.
        waitDeadline_ = deadlineMs;
        // The deadline is stored before the turn is given up, so the driver finds the new one once
        // Resume() returns.
        programTurn_ = false;
        turn_.notify_all();
        turn_.wait(lock, [this] { return programTurn_; });
    }
    // Appends after what the caller already holds; input still queued is delivered even when the
    // result is false.
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return !endRequested_;
}

void HeadlessBackend::BeginDriven() {
    std::lock_guard<std::mutex> lock(mutex_);
    driven_ = true;
    programTurn_ = true;  // the program starts out running
}

void HeadlessBackend::Resume(const bool& finished) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!finished) {
        programTurn_ = true;
        turn_.notify_all();
    }
    // A program that has ended takes no more turns, so `finished` must also end this wait.
    turn_.wait(lock, [&] { return !programTurn_ || finished; });
}

void HeadlessBackend::MarkFinished(bool& finished) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so Resume() cannot miss it between testing its predicate and falling
    // asleep.
    finished = true;
    programTurn_ = false;
    turn_.notify_all();
}

}  // namespace platform
