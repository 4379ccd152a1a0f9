// classroom-games: the Chooser, the suite's launcher, on the real window system.
#include "chooser/chooser.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
    if (chooser::IsReportRun(argc, argv)) return chooser::ReportRun(argc, argv);
    if (!chooser::PrepareRun(argc, argv)) return 2;
    return platform::RunProgram(chooser::ChooserWinMain, argc, argv);
}
