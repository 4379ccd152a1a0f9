// The common per-program constants of the frame: where each program puts its
// StartButton, ScanningBox, BlinkRadio buttons and ReturnButton, where it paints the
// common Setup lines, its Board header labels and its Finished lines; the colours of
// the painted screens.
#pragma once

#include "shell/game.h"

namespace shell {

// ---- Texts shared by every program ---------------------------------------------
inline constexpr const char* kScanningCaption = "Scanning On??";
inline constexpr const char* kBlinkCaptions[4] = {"2", "3", "4", "5"};
inline constexpr const char* kReturnCaption = "RETURN TO CHOOSER";
inline constexpr const char* kSwitchLineText = "Switch access - click here to set scanning - ";
inline constexpr const char* kBlinksLineText = "Number of blinks?";
inline constexpr const char* kReadyLineText = "Press OK when you are ready - ";

// ---- Control IDs of the frame ---------------------------------------------------
constexpr int kFirstPromptId = 200;  // PromptButton p: 200 + p
constexpr int kLastPromptId = 299;
constexpr int kFirstAnswerId = 300;  // AnswerButton a: 300 + a
constexpr int kLastAnswerId = 399;

// ---- Common Setup controls, per program ----------------------------------------
//                                   start id, caption, place;               scanning id, place;     blinks: first id, x, y, w, h, styles, default; return id
inline constexpr CommonControls kDazedizuControls{
    17, "I'll go with my choices", {260, 330, 180, 30}, 18, {440, 400, 120, 30},
    19, {300, 350, 400, 450}, 440, 30, 30, kPlainRadioStyle, kPlainRadioStyle, 4, 23, {200, 300, 210, 90}};
inline constexpr CommonControls kFiftystarControls{
    17, "OK", {340, 280, 100, 30}, 18, {440, 350, 120, 30},
    19, {300, 350, 400, 450}, 410, 30, 30, kPlainRadioStyle, kPlainRadioStyle, 4, 23, {200, 300, 210, 90}};
// Twinminus and Twinplus.
inline constexpr CommonControls kAddSubtractControls{
    17, "OK", {370, 380, 100, 30}, 18, {440, 420, 120, 30},
    19, {300, 350, 400, 450}, 455, 30, 30, kAutoRadioStyle, kAutoRadioStyle, 4, 23, {200, 300, 210, 90}};
// Twintimes and Twinshare.
inline constexpr CommonControls kTimesShareControls{
    14, "OK", {370, 380, 100, 30}, 15, {440, 420, 120, 30},
    16, {300, 350, 400, 450}, 455, 30, 30, kAutoRadioStyle, kAutoRadioStyle, 4, 22, {200, 300, 210, 90}};
// Sumtales places its controls in dialog base units.
constexpr CommonControls SumtalesControls(int baseX, int baseY) {
    return CommonControls{21, "OK", {baseX + 200, 27 * baseY + 5, 10 * baseX, (10 * baseY) / 4},
                          16, {baseX + 280, 21 * baseY + 7, 17 * baseX, (8 * baseY) / 4},
                          17, {baseX + 150, baseX + 200, baseX + 250, baseX + 300}, 21 * baseY + 57,
                          4 * baseX, (7 * baseY) / 4, kGroupAutoRadioStyle, kAutoRadioStyle, 5,
                          22, {baseX + 200, 20 * baseY + 10, 20 * baseX + 50, (7 * baseY) / 4 + 50}, true};
}

// ---- Common Setup texts, per program -------------------------------------------
//                               heading size, x, y; greeting size, x, y; line size; start line; switch line; blinks line
inline constexpr SetupTexts kDazedizuSetupTexts{
    460, -30, 0, 280, 48, 70, 180,
    {"Confident? - Click here - ", 10, 330}, {kSwitchLineText, 10, 400}, {kBlinksLineText, 100, 440}};
inline constexpr SetupTexts kFiftystarSetupTexts{
    460, -30, 0, 280, 48, 80, 180,
    {kReadyLineText, 10, 280}, {kSwitchLineText, 10, 350}, {kBlinksLineText, 100, 410}};
// Twinminus, Twinplus, Twintimes and Twinshare.
inline constexpr SetupTexts kPairsSetupTexts{
    460, -30, 0, 180, 48, 67, 180,
    {kReadyLineText, 10, 380}, {kSwitchLineText, 10, 420}, {kBlinksLineText, 100, 450}};
constexpr SetupTexts SumtalesSetupTexts(int baseY) {
    return SetupTexts{540, 0, 0, 120, 150, 73, 120,
                      {kReadyLineText, 10, 28 * baseY}, {kSwitchLineText, 10, 22 * baseY},
                      {kBlinksLineText, 10, 25 * baseY}};
}

// ---- Board header --------------------------------------------------------------
inline constexpr HeaderLabels kCapitalsHeader{"City = ", 100, "State = ", 430, 530};
inline constexpr HeaderLabels kPairsHeader{"Question = ", 150, "Answer = ", 500, 640};

// ---- Finished screen -------------------------------------------------------------
inline constexpr FinishedTexts kCapitalsFinished{"Well done! You found all the Dazedizu", "Why not try again?"};
inline constexpr FinishedTexts kPairsFinished{"Well done! You answered all the sums", "and you scored"};
inline constexpr FinishedTexts kSumtalesFinished{"Well done! You have found all the stories for  ",
                                                 "Why not try again with another target?"};

// Places and sizes of the Finished lines.
constexpr int kFinishedMainSize = 240;
constexpr TextSpot kFinishedFirstSpot{"", 50, 100};
constexpr TextSpot kFinishedSecondSpot{"", 50, 200};
constexpr int kFinishedSmallSize = 120;
constexpr TextSpot kFeedbackSpot{"", 50, 445};
constexpr TextSpot kNoticeSpot{"", 50, 465};

// Board header font.
constexpr int kHeaderSize = 240;

// ---- Colours of the painted screens (COLORREF 0x00BBGGRR) ----------------------
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kMagenta = 0x00FF00FF;

}  // namespace shell
