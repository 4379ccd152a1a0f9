/* The bare SDL2 + SDL_ttf floor for bench/compare: one resizable 742 x 493 window
 * with a line of text, drawn into the window surface as the SDL documentation
 * shows, and nothing else.
 *
 *   floor_sdl [blink] [audio]
 *
 * blink: every 300 ms the two 120 x 40 cells (scaled with the window) change
 *        colour, the one shown again, the other as it was: a scanning board.
 * audio: opens the audio device at start-up and keeps it open; each click queues
 *        a 40 ms tone. period=N: its buffer is N frames (512); paused: the device
 *        stays paused except while a tone plays (to measure what pausing saves).
 * A left click (on its release) inverts the cell it falls in. */
#include <SDL.h>
#include <SDL_ttf.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

static const char* kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

static SDL_Window* window;
static TTF_Font* font;
static SDL_AudioDeviceID audio;
static int lit = 0;      /* the blinking cell that is lit, 0 or 1 */
static int inverted = 0; /* cells inverted by clicks, a bit each */
static int paused = 0;

static SDL_Rect Cell(int index, int w, int h) {
    SDL_Rect r = {(100 + index * 140) * w / 742, 100 * h / 493, 120 * w / 742, 40 * h / 493};
    return r;
}

static void DrawCell(SDL_Surface* s, int index) {
    const int on = (index == lit) ^ ((inverted >> index) & 1);
    SDL_Rect r = Cell(index, s->w, s->h);
    SDL_FillRect(s, &r, on ? SDL_MapRGB(s->format, 255, 255, 0) : SDL_MapRGB(s->format, 192, 192, 192));
}

static void DrawAll(void) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == NULL) return;
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 255, 255, 255));
    SDL_Color black = {0, 0, 0, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Choose the options, then START", black);
    if (text != NULL) {
        SDL_Rect at = {20, 20, text->w, text->h};
        SDL_BlitSurface(text, NULL, s, &at);
        SDL_FreeSurface(text);
    }
    DrawCell(s, 0);
    DrawCell(s, 1);
    SDL_UpdateWindowSurface(window);
}

static void DrawCells(void) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == NULL) return;
    DrawCell(s, 0);
    DrawCell(s, 1);
    SDL_Rect rects[2] = {Cell(0, s->w, s->h), Cell(1, s->w, s->h)};
    SDL_UpdateWindowSurfaceRects(window, rects, 2);
}

static void Tone(void) {
    static Sint16 samples[44100 / 25 * 2];
    for (int i = 0; i < 44100 / 25; ++i) {
        const Sint16 v = (Sint16)(8000 * sin(i * 2 * M_PI * 880 / 44100));
        samples[2 * i] = samples[2 * i + 1] = v;
    }
    SDL_ClearQueuedAudio(audio);
    SDL_QueueAudio(audio, samples, sizeof samples);
    if (paused) SDL_PauseAudioDevice(audio, 0);
}

int main(int argc, char** argv) {
    int blink = 0, withAudio = 0, period = 512;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "blink") == 0) blink = 1;
        if (strcmp(argv[i], "audio") == 0) withAudio = 1;
        if (strcmp(argv[i], "paused") == 0) paused = 1;
        if (strncmp(argv[i], "period=", 7) == 0) period = atoi(argv[i] + 7);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | (withAudio ? SDL_INIT_AUDIO : 0)) != 0 || TTF_Init() != 0) return 1;
    font = TTF_OpenFont(kFont, 20);
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 742, 493,
                              SDL_WINDOW_RESIZABLE);
    if (window == NULL || font == NULL) return 1;
    if (withAudio) {
        SDL_AudioSpec want = {0}, have;
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = (Uint16)period;
        audio = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
        SDL_PauseAudioDevice(audio, paused);
    }
    DrawAll();
    Uint32 next = SDL_GetTicks() + 300;
    for (;;) {
        SDL_Event e;
        int got;
        if (blink) {
            const Uint32 now = SDL_GetTicks();
            got = SDL_WaitEventTimeout(&e, now >= next ? 0 : (int)(next - now));
        } else {
            got = SDL_WaitEvent(&e);
        }
        if (paused && audio != 0 && SDL_GetQueuedAudioSize(audio) == 0) SDL_PauseAudioDevice(audio, 1);
        if (!got) {
            if (blink && SDL_GetTicks() >= next) {
                next += 300;
                lit ^= 1;
                DrawCells();
            }
            continue;
        }
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            DrawAll();
        }
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
            SDL_Surface* s = SDL_GetWindowSurface(window);
            for (int i = 0; i < 2; ++i) {
                SDL_Rect r = Cell(i, s->w, s->h);
                SDL_Point p = {e.button.x, e.button.y};
                if (SDL_PointInRect(&p, &r)) inverted ^= 1 << i;
            }
            if (withAudio) Tone();
            DrawCells();
        }
    }
    SDL_Quit();
    return 0;
}
