// A pupil's progress as pictures, drawn with the window system's GDI (winapi.h), so
// that a screen of the Chooser and the printed report show the same plots. Sized for
// a whiteboard: large bold text, thick bars, black on white.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "records/progress.h"

namespace records {

enum class Spacing { Days, Weeks };

// One game's four plots (boards played, right picks, time per pick, presses per pick
// by switch) in `area`, logical pixels: two by two, or in one row when the area is
// more than three times as wide as it is high. Every GDI object made is deleted.
void DrawGameProgress(HDC hdc, const RECT& area, const GameProgress& game, Spacing spacing);

// The last boards as a table, as many rows as fit.
void DrawLastBoards(HDC hdc, const RECT& area, const std::vector<BoardRow>& boards);

// The printable page: the pupil and the span, each game's plots by week (the five
// games played most), the last boards.
constexpr int kReportWidth = 827;  // A4 portrait, logical pixels ...
constexpr int kReportHeight = 1169;
constexpr double kReportScale = 1.5;  // ... saved at 1241 x 1754 (150 dpi)
void DrawReport(HDC hdc, const Progress& progress, std::int64_t nowMs);

// The page as a PNG, drawn by the headless window system. It runs a window system of
// its own, so it is called where no other runs (a tool, or a process of its own); it
// refuses, saying why, when a window exists.
bool SaveReportPng(const Progress& progress, std::int64_t nowMs, const std::string& path, std::string* why);

}  // namespace records
