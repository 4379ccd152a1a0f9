/*
 * Builds the option buttons of a pairs game and turns presses on them into the limits, ticked
 * tables and pair count that the draw and the layout use. The buttons hold their own marks and the
 * program holds its own values; nothing here reads a mark back, so the two must be kept in step.
 * Creation marks the defaults that SetPairsDefaults stores, a press updates only the values, and a
 * preset sets both. Within a row, an ID minus the row's first ID is the index into that row's
 * table.
 */
#include "pairs/setup.h"

#include "pairs/layout.h"
#include "shell/shell.h"

namespace pairs {

const shell::TextSpot kNumberLimitInstructions[3] = {
    {"Please choose the biggest first number allowed in each sum", 30, 100},
    {"Please choose the biggest second number allowed in each sum", 30, 200},
    {"Now select how many sums you want to do - 9, 20 or 32", 30, 300},
};
const shell::TextSpot kTableInstructions[2] = {
    {"Please choose which tables you want to be used in this game", 30, 100},
    {"Now select how many sums you want to do - 9, 20 or 32", 30, 300},
};

namespace {

constexpr DWORD kGroupSeparatorStyle = WS_CHILD | WS_GROUP;  // 0x40020000

void Check(HWND button) { SendMessageA(button, BM_SETCHECK, 1, 0); }

// A never-shown button whose WS_GROUP closes the radio group before it.
void CreateGroupSeparator(HWND parent) {
    shell::MakeButton(parent, "", kGroupSeparatorStyle, {0, 0, 0, 0}, kGroupSeparatorId);
}

void CreateNumberLimitRow(HWND parent, int firstId, int y, int checked) {
    HWND buttons[kLimitCount];
    for (int i = 0; i < kLimitCount; ++i) {
        const NumberLimit& limit = kNumberLimits[i];
        buttons[i] = shell::MakeButton(parent, limit.label, shell::kAutoRadioStyle,
                                       {limit.x, y, kNumberLimitWidth, kNumberLimitHeight}, firstId + i);
    }
    Check(buttons[checked]);
}

void CreateTableBoxes(HWND parent) {
    for (const TableBoxPlace& box : kTableBoxes) {
        // The table number serves as the control ID, so a command or a preset can index
        // tableChosen with it directly. No box starts ticked, which matches the empty defaults.
        shell::MakeButton(parent, box.label, shell::kGroupAutoCheckBoxStyle,
                          {box.x, box.y, kTableBoxWidth, kTableBoxHeight}, box.table);
    }
}

void CreateCountRow(HWND parent, int firstCountId) {
    HWND buttons[3];
    for (int i = 0; i < 3; ++i) {
        const CountButton& count = kCountButtons[i];
        buttons[i] = shell::MakeButton(parent, count.label, shell::kAutoRadioStyle,
                                       {count.x, kCountY, kCountWidth, kCountHeight}, firstCountId + i);
    }
    Check(buttons[kCountDefault]);
}

}  // namespace

void SetPairCount(int pairCount) {
    shell::Matching().pairCount = pairCount;
    // Set together with the count so that the captions fit the buttons of its layout. A count
    // without a layout would be stored as it is but get the 32-sum text size.
    shell::Matching().buttonTextSize = LayoutFor(pairCount).buttonTextSize;
}

void CreatePairsOptions(const PairsProgram& program, HWND mainWindow) {
    if (program.firstOptions == FirstOptions::NumberLimits) {
        CreateNumberLimitRow(mainWindow, kFirstRowFirstId, kFirstRowY, kFirstRowDefault);
        // Radio groups follow creation order. Without this separator the second row would join the
        // first one's group, and a press in one row would clear the mark in the other.
        CreateGroupSeparator(mainWindow);
        CreateNumberLimitRow(mainWindow, kSecondRowFirstId, kSecondRowY, kSecondRowDefault);
        CreateGroupSeparator(mainWindow);
    } else {
        CreateTableBoxes(mainWindow);
    }
    CreateCountRow(mainWindow, program.firstCountId);
}

void PairsOptionCommand(const PairsProgram& program, int id) {
    if (id < 0 || id >= program.controls->startId) {
        return;  // not an option
    }
    if (program.firstOptions == FirstOptions::NumberLimits) {
        if (id >= kFirstRowFirstId && id < kFirstRowFirstId + kLimitCount) {
            Pairs().limits.biggestFirst = kNumberLimits[id - kFirstRowFirstId].value;
        } else if (id >= kSecondRowFirstId && id < kSecondRowFirstId + kLimitCount) {
            // ID 9 is index 9 - 7 = 2, a limit of 20.
            Pairs().limits.biggestSecond = kNumberLimits[id - kSecondRowFirstId].value;
        }
    } else if (id >= kFirstTable && id <= kLastTable) {
        // The box ticks and unticks itself on every press; the flag follows it.
        Pairs().limits.tableChosen[id] = !Pairs().limits.tableChosen[id];
    }
    // Tested apart from the first options because both kinds of program have this row. In a table
    // game ID 12 is index 12 - 11 = 1, 20 sums.
    if (id >= program.firstCountId && id < program.firstCountId + 3) {
        SetPairCount(kCountButtons[id - program.firstCountId].pairCount);
    }
    shell::PlayCue(shell::kCueClick);
}

namespace {
// An auto radio button's click: its mark alone among `count` buttons from `firstId`.
void MarkAlone(HWND mainWindow, int firstId, int count, int id) {
    // Each button is told its state, because BM_SETCHECK, unlike a press, does not clear the rest
    // of the group.
    for (int i = 0; i < count; ++i)
        SendMessageA(GetDlgItem(mainWindow, firstId + i), BM_SETCHECK, firstId + i == id ? BST_CHECKED : BST_UNCHECKED,
                     0);
}

// The row's button for `value` as clicked: its mark and the limit (no button has it: nothing).
void PresetLimit(HWND mainWindow, int firstId, int value, int& limit) {
    for (int i = 0; i < kLimitCount; ++i) {
        if (kNumberLimits[i].value != value) continue;
        MarkAlone(mainWindow, firstId, kLimitCount, firstId + i);
        limit = value;
    }
}
}  // namespace

void PresetPairsChoices(const PairsProgram& program, HWND mainWindow, const GAMEPREFERENCES& choices) {
    if (program.firstOptions == FirstOptions::NumberLimits) {
        PresetLimit(mainWindow, kFirstRowFirstId, choices.biggestFirst, Pairs().limits.biggestFirst);
        PresetLimit(mainWindow, kSecondRowFirstId, choices.biggestSecond, Pairs().limits.biggestSecond);
    } else {
        for (int table = kFirstTable; table <= kLastTable; ++table) {
            // Bit n stands for table n, so tables 2 and 5 arrive as 4 + 32 = 36. Bits outside 2 to
            // 10 are ignored.
            if ((choices.tables & (1u << table)) == 0) continue;
            SendMessageA(GetDlgItem(mainWindow, table), BM_SETCHECK, BST_CHECKED, 0);
            // Set, not flipped as a press does, so the same preset made twice changes nothing
            // more.
            Pairs().limits.tableChosen[table] = true;
        }
    }
    // A count other than 9, 20 or 32 matches no button and leaves the current mark and count in
    // place.
    for (int i = 0; i < 3; ++i) {
        if (kCountButtons[i].pairCount != choices.sumCount) continue;
        MarkAlone(mainWindow, program.firstCountId, 3, program.firstCountId + i);
        SetPairCount(choices.sumCount);
    }
}

bool AcceptTableStart(const shell::Game&) {
    // With no table ticked, DrawTable would loop without end, so the start has to be refused
    // before the board is drawn.
    if (!AnyTableChosen(Pairs().limits)) {
        shell::PlayCue(shell::kCueTable);
        return false;
    }
    return true;
}

}  // namespace pairs
