// What every program shares of the frame's screens: the common controls' captions
// and the common Setup lines, the board buttons' control IDs, the places of the
// Finished lines and the Board header's size, the colours of the painted screens.
// Where each program puts them is in its own game table.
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
constexpr int kFirstAnswerId = 300;  // AnswerButton a: 300 + a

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
