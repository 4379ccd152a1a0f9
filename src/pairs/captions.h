// The texts of the pairs games' buttons: the number cells a question is built of,
// and the three-character form of an answer or a score.
#pragma once

namespace pairs {

// Longest captions plus their terminating zero.
constexpr int kQuestionCaptionSize = 9;  // 7 or 8 characters
constexpr int kThreeCellSize = 4;        // exactly 3 characters

// Writes `number` (0..100) right-aligned in two character cells: " 7", "17";
// 100 takes three cells. Writes no terminating zero; returns the cells written.
int NumberField(int number, char* cells);

// A question of eight cells: `left` as a NumberField, a space, `sign`, a space,
// `right` as a NumberField. The caption ends after cell 7 unless `right` is 100;
// a `left` of 100 fills cell 3, where the space before the sign would stand.
void WriteQuestionCaption(int left, char sign, int right, char (&caption)[kQuestionCaptionSize]);

// `value` (0..200) in three characters: " 7 ", "17 ", "100". Answers and scores.
void WriteThreeCells(int value, char (&text)[kThreeCellSize]);

}  // namespace pairs
