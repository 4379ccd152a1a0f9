// The real window, mouse, keys and audio through SDL2: a thin translator.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/backend/sdl_x11.h"

namespace platform {

// The Win32 virtual-key code of an SDL key: letters 'A'..'Z', digits '0'..'9',
// VK_RETURN, VK_SPACE, arrows, F1..F12 and the rest of the usual keyboard.
// Keys without a code of their own get kVirtualKeyOther: every key is a key.
constexpr int kVirtualKeyOther = 0xFF;
int VirtualKeyFromSdl(SDL_Keycode key);

// A scale from the GAMES_SCALE text: false (and `scale` untouched) unless it is a
// number from 0.5 to 8.
bool ParseScale(const char* text, double* scale);
// The display scale for a resolution in dots per inch: dpi / 96 in steps of a
// quarter (rounded down, so an ordinary monitor a little denser than 96 dpi keeps
// scale 1), never below 1.
double ScaleForDpi(double dpi);

// Expects SDL_Init(SDL_INIT_VIDEO) to have succeeded.
class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the audio device on a thread of its own, so that nothing waits for the
    // sound system. Cues asked for meanwhile start when it is open.
    void StartAudio();
    // StartAudio once the first frame is on the screen: start-up shows the window first.
    void StartAudioAfterFirstFrame() { audioAfterFirstFrame_ = true; }

    // GAMES_SCALE when it is set (0.5 to 8), else the display's resolution over
    // 96 dpi, in steps of a quarter, never below 1 and small enough for the window
    // to fit the display.
    double DisplayScale(int x, int y, int clientWidth, int clientHeight) override;
    // The window is resizable and maximisable; its client area starts at this size.
    bool OpenWindow(const std::string& caption, int x, int y, int clientWidth, int clientHeight) override;
    void SetCaption(const std::string& caption) override;
    std::uint64_t NowMs() override;
    bool Wait(std::uint64_t deadlineMs, std::vector<InputEvent>& events) override;
    // Copies only the changed rectangles into the window surface and shows only
    // those, unless the window surface is new or the placement or margin colour
    // changed: then the margins are filled and everything is shown.
    void Present(const Surface& frame, const FramePlacement& placement, const std::vector<FrameRect>& changed) override;
    // The window surface's own pixels where the frame goes, when they are 32-bit
    // 0x00RRGGBB: the frame is drawn where it is shown, with no copy.
    std::uint32_t* FrameMemory(const FramePlacement& placement, int width, int height, int* stride) override;
    void ShowPointer(bool visible) override;
    void ShowMainWindow(bool visible) override;
    void PlayPcm(const Pcm& pcm) override;
    // While the main window takes every press (a switch plays), the audio device
    // stays open for kAudioSwitchCloseMs after the last cue or press, not 1.5 s.
    void ExpectPresses(bool expect) override;
    void ShowMessageBox(const std::string& text, const std::string& caption) override;

    // Waits until the audio device has opened or failed to; true when it is open.
    bool WaitForAudio();

    SDL_Window* Window() const { return window_; }  // nullptr until OpenWindow

    // On X11, an X error (a request on a window the window manager has already
    // destroyed, for one) is reported and the program carries on, where Xlib's own
    // handler would end it. True once installed (not on other video drivers).
    static bool CarryOnAfterXErrors();
    // What the last Present showed: window surface rectangles, and whether it
    // filled the margins.
    const std::vector<SDL_Rect>& LastUpdated() const { return updated_; }
    bool LastFilledMargins() const { return marginsFilled_; }

private:
    enum class AudioState { NotStarted, Opening, Open, Unavailable };

    void StartOpeningLocked();  // a new audio thread opens the device
    void OpenAudioDevice();     // the audio thread
    void CloseIdleAudio();
    // When the open device is to close for quiet (kNoDeadline: it is not open).
    std::uint64_t AudioCloseDeadline();
    // A press may be followed by a cue: the device opens now, or stays open.
    void AudioAhead();
    void QueuePcmLocked(const Pcm& pcm);
    void Translate(const SDL_Event& event, std::vector<InputEvent>& events);
    static int WatchResize(void* self, SDL_Event* event);
    // What a frame is drawn into and shown from: the X11 frame's pixels at the
    // client area's size, or SDL's window surface.
    SDL_Surface* Target(int clientWidth, int clientHeight);
    void ShowRects(const SDL_Rect* rects, int count);

    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();  // NowMs's zero
    SDL_Window* window_ = nullptr;
    // On an X server the window's pixels are our own, shown with no round trip.
    X11Frame x11_;
    bool x11Open_ = false;
    SDL_Surface* x11Surface_ = nullptr;  // a view of the X11 frame's pixels
    std::uint64_t lastResizeMs_ = 0;     // when the client area last changed size
    // The window surface the last frame went into, its size, and where that frame
    // was placed: what the next Present can leave as it is.
    SDL_Surface* shownSurface_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    FramePlacement shownPlacement_;
    bool surfaceStale_ = false;  // resized: the window surface (and lent memory) is to be made again
    std::vector<SDL_Rect> updated_;
    bool marginsFilled_ = false;
    bool shown_ = false;       // the window is mapped once its first frame comes
    bool hidden_ = false;      // the program hid it (ShowWindow SW_HIDE)
    bool fullscreen_ = false;  // the launcher asked for the whole screen
    // How the window stood when it was hidden (maximised, full screen), to come back so.
    Uint32 hiddenState_ = 0;
    bool quitSeen_ = false;  // an SDL_QUIT was handed on as Close
    bool endFromOutside_ = false;
    bool audioAfterFirstFrame_ = false;

    std::mutex audioMutex_;
    AudioState audioState_ = AudioState::NotStarted;
    bool audioSubsystem_ = false;
    SDL_AudioDeviceID audioDevice_ = 0;
    Pcm pendingPcm_;  // asked for while the device was opening
    bool pending_ = false;
    std::uint64_t audioQuietFromMs_ = 0;  // when the last cue queued has played out
    bool expectPresses_ = false;          // ExpectPresses: the longer grace
    std::thread audioThread_;
};

}  // namespace platform
