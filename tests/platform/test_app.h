// A tiny program for the window-system tests: a main window whose procedure
// records every message and lets the test decide what happens at creation and
// when painting.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/winapi.h"
#include "support/harness.h"

namespace testapp {

struct Record {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// clang-format off
struct Script {
    std::function<void(HWND)> onCreate;         // inside WM_CREATE
    std::function<void(HWND)> onPaint;          // inside WM_PAINT (default: an empty BeginPaint/EndPaint)
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> onMessage;  // true: handled
    COLORREF background = RGB(255, 255, 255);   // the class brush's colour
    const char* name = "TestApp";
    int exitCodeOnDestroy = 0;

    Script& Create(std::function<void(HWND)> f) { onCreate = std::move(f); return *this; }
    Script& PaintWith(std::function<void(HWND)> f) { onPaint = std::move(f); return *this; }
    Script& Messages(std::function<bool(HWND, UINT, WPARAM, LPARAM)> f) { onMessage = std::move(f); return *this; }
    Script& Background(COLORREF c) { background = c; return *this; }
    Script& ExitCode(int code) { exitCodeOnDestroy = code; return *this; }
};
// clang-format on

inline Script g_script;
inline std::vector<Record> g_log;
inline HWND g_main = nullptr;

inline HWND AddButton(HWND parent, const char* caption, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

inline LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_log.push_back(Record{hwnd, msg, wParam, lParam});
    if (g_script.onMessage && g_script.onMessage(hwnd, msg, wParam, lParam)) return 0;
    switch (msg) {
    case WM_CREATE:
        g_main = hwnd;
        if (g_script.onCreate) g_script.onCreate(hwnd);
        return 0;
    case WM_PAINT:
        if (g_script.onPaint) {
            g_script.onPaint(hwnd);
        } else {
            PAINTSTRUCT ps{};
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
        }
        return 0;
    case WM_DESTROY: PostQuitMessage(g_script.exitCodeOnDestroy); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

inline int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = g_script.background == RGB(255, 255, 255) ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                                                 : CreateSolidBrush(g_script.background);
    wc.lpszClassName = g_script.name;
    if (!RegisterClassA(&wc)) return 99;
    const HWND hwnd = CreateWindowExA(0, g_script.name, g_script.name, WS_OVERLAPPEDWINDOW, 25, 30, 750, 520, nullptr,
                                      nullptr, instance, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// Starts the test program with `script`; the log starts empty.
inline std::unique_ptr<harness::Program> Start(Script script, harness::Options options = {}) {
    g_script = std::move(script);
    g_log.clear();
    g_main = nullptr;
    return std::make_unique<harness::Program>(WinMain, std::move(options));
}

inline int Count(UINT message, HWND hwnd = nullptr) {
    int n = 0;
    for (const Record& r : g_log) {
        if (r.message == message && (hwnd == nullptr || r.hwnd == hwnd)) ++n;
    }
    return n;
}

// The WM_COMMAND control IDs received, in order.
inline std::vector<int> Commands() {
    std::vector<int> ids;
    for (const Record& r : g_log) {
        if (r.message == WM_COMMAND) ids.push_back(LOWORD(r.wParam));
    }
    return ids;
}

// For a test that calls the window functions itself, with no program thread: a
// fresh platform on an undriven headless backend (waiting never blocks), which
// the core stops using when the test ends, however it ends.
class DirectPlatform {
public:
    DirectPlatform() {
        platform::ResetPlatform();
        platform::SetBackend(&backend);
    }
    ~DirectPlatform() { platform::SetBackend(nullptr); }
    DirectPlatform(const DirectPlatform&) = delete;
    DirectPlatform& operator=(const DirectPlatform&) = delete;

    platform::HeadlessBackend backend;
};

// Registers the class `name` and makes its 750 x 520 main window at (0, 0), not yet shown.
inline HWND MakeMainWindow(const char* name, WNDPROC proc = DefWindowProcA) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    return CreateWindowExA(0, name, name, WS_OVERLAPPEDWINDOW, 0, 0, 750, 520, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace testapp
