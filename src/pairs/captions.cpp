/*
 * Turns numbers into fixed-width character cells, with NumberField leaving the terminating zero to
 * its callers and returning the cells it used so that they know where to put it.
 */
#include "pairs/captions.h"

namespace pairs {

int NumberField(int number, char* cells) {
    if (number >= 100) {
        cells[0] = static_cast<char>('0' + number / 100);
        cells[1] = static_cast<char>('0' + number / 10 % 10);
        cells[2] = static_cast<char>('0' + number % 10);
        return 3;
    }
    cells[0] = number < 10 ? ' ' : static_cast<char>('0' + number / 10);
    cells[1] = static_cast<char>('0' + number % 10);
    return 2;
}

void WriteQuestionCaption(int left, char sign, int right, char (&caption)[kQuestionCaptionSize]) {
    // The blank goes in before NumberField runs, because a left number of 100 puts its last digit
    // in this cell; the other way round 100 would read 10.
    caption[2] = ' ';                                  // cell 3, unless a three-digit left number fills it
    NumberField(left, caption);                        // cells 1-2 (1-3)
    caption[3] = sign;                                 // cell 4
    caption[4] = ' ';                                  // cell 5
    int length = 5 + NumberField(right, caption + 5);  // cells 6-7 (6-8)
    caption[length] = '\0';
}

void WriteThreeCells(int value, char (&text)[kThreeCellSize]) {
    int length = NumberField(value, text);
    if (length == 2) {
        text[2] = ' ';  // " 7" becomes " 7 ", "17" becomes "17 "
    }
    text[3] = '\0';
}

}  // namespace pairs
