/*
 * Runs a single window whose messages drive a small shared state. DemoWinMain resets that state,
 * creates the window and pumps messages until the quit message; WindowProc turns them into counts,
 * repaints and calls to Command. Paint reads the press count back from the state, and State gives
 * other code a read-only view of it.
 */
#include "demo/demo.h"

#include <cstdio>

namespace demo {
namespace {

DemoState g_state;
// Set in WM_CREATE, while CreateWindowExA is still running, because Button needs it as the parent.
HWND g_main = nullptr;

constexpr const char* kCaption = "demo";

HWND Button(const char* caption, DWORD style, int x, int y, int w, int h, int id) {
    // For a child window the menu argument carries the control ID, which comes back in the low
    // word of WM_COMMAND's wParam.
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_main,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

// WS_GROUP on Red and on Small starts a new group, so checking Large clears Small and leaves the
// colour alone.
void CreateControls() {
    Button("Red", WS_GROUP | BS_AUTORADIOBUTTON, 40, 120, 100, 24, kRedRadio);
    Button("Green", BS_AUTORADIOBUTTON, 40, 150, 100, 24, kGreenRadio);
    Button("Blue", BS_AUTORADIOBUTTON, 40, 180, 100, 24, kBlueRadio);
    Button("Small", WS_GROUP | BS_AUTORADIOBUTTON, 200, 120, 100, 24, kSmallRadio);
    Button("Large", BS_AUTORADIOBUTTON, 200, 150, 100, 24, kLargeRadio);
    Button("Sound on", WS_GROUP | BS_AUTOCHECKBOX, 360, 120, 120, 24, kSoundBox);
    Button("Play a cue", WS_GROUP | BS_PUSHBUTTON, 360, 170, 140, 36, kPlayButton);
    Button("Quit", WS_GROUP | BS_PUSHBUTTON, 560, 400, 120, 40, kQuitButton);
    SendMessageA(GetDlgItem(g_main, kRedRadio), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(GetDlgItem(g_main, kSmallRadio), BM_SETCHECK, BST_CHECKED, 0);
    // Matches soundOn's initial true; Command reads the box only after a click on it.
    SendMessageA(GetDlgItem(g_main, kSoundBox), BM_SETCHECK, BST_CHECKED, 0);
}

HFONT SerifFont(int pixelHeight) {
    LOGFONTA lf{};
    // A negative height asks for the characters' height, without the internal leading.
    lf.lfHeight = -pixelHeight;
    lstrcpyA(lf.lfFaceName, "Times New Roman");
    return CreateFontIndirectA(&lf);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(hwnd, &ps);
    const HFONT heading = SerifFont(40);
    const HFONT body = SerifFont(20);
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, RGB(255, 0, 255));
    const char* title = "Window system demo";
    TextOutA(hdc, 20, 10, title, lstrlenA(title));
    SelectObject(hdc, body);
    SetTextColor(hdc, RGB(0, 0, 0));
    char line[96];
    std::snprintf(line, sizeof line, "Switch presses: %d", g_state.presses);
    TextOutA(hdc, 40, 260, line, lstrlenA(line));
    const char* hint = "Press any key or click the background to count a press.";
    TextOutA(hdc, 40, 300, hint, lstrlenA(hint));
    // The fonts must be out of the device context before they are deleted.
    SelectObject(hdc, previous);
    DeleteObject(heading);
    DeleteObject(body);
    EndPaint(hwnd, &ps);
}

// Radio clicks need no case: the auto style moves the mark itself, and only the ID is kept.
void Command(int id) {
    g_state.lastCommand = id;
    switch (id) {
    case kSoundBox:
        // The auto style has already toggled the box when this command arrives, so the state read
        // is the new one.
        g_state.soundOn = SendMessageA(GetDlgItem(g_main, kSoundBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
        break;
    case kPlayButton:
        if (g_state.soundOn) PlaySoundA("Sounds\\click.wav", nullptr, SND_FILENAME | SND_ASYNC);
        break;
    case kQuitButton:
        // Leads to WM_DESTROY, whose PostQuitMessage ends the loop in DemoWinMain.
        DestroyWindow(g_main);
        break;
    default:
        break;
    }
}

LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        g_main = hwnd;
        SetTimer(hwnd, 1, 300, nullptr);
        CreateControls();
        return 0;
    case WM_TIMER:
        ++g_state.ticks;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN:
        ++g_state.presses;
        // Erasing the background keeps the old number from showing under the new one.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

const DemoState& State() { return g_state; }

int DemoWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    g_state = DemoState{};
    g_main = nullptr;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kCaption;
    if (!RegisterClassA(&wc)) {
        MessageBoxA(nullptr, "cannot register the demo's window class", kCaption, MB_ICONERROR);
        return 0;
    }
    const HWND hwnd = CreateWindowExA(0, kCaption, kCaption, WS_OVERLAPPEDWINDOW, 25, 30, 750, 520, nullptr,
                                      nullptr, instance, nullptr);
    if (hwnd == nullptr) return 1;  // the window system has said why
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace demo
