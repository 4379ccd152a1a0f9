#!/usr/bin/env python3
"""The real-window check of the pupils' records: a pupil plays two boards of real
games started by the Chooser (Twinplus and Sumtales, by mouse, to their Finished
screens and RETURN TO CHOOSER), and both are found on the Chooser's progress screen
(its table of the last boards) and in the records database.

    records.py --build BUILD --work FOLDER [--slow N]

Prints one PASS, SKIP or FAIL line; exits non-zero on a failure. It is skipped, and
says so, while the games do not yet tell their boards (their executables do not
name GAMES_RECORD_FD)."""

import argparse
import os
import sqlite3
import sys
import time
import traceback

import e2e
from chooser import ChooserChecks, GameRun, CLIENT_SIZE
from headless import Tool
from play import play_bonds_by_mouse, play_matching_by_mouse
from session import Failure, Processes, XServer

NAME = "e2e records"
GAMES = ("Twinplus", "Sumtales")
# The Chooser's controls the teacher clicks (src/chooser: chooser.cpp, settings_screen.cpp,
# pupils_screen.cpp, progress_screen.cpp), their centres in canvas pixels.
SETTINGS = (622 + 55, 452 + 15)
PUPILS = (532 + 95, 10 + 17)
PROGRESS = (360 + 60, 452 + 17)
LAST_BOARDS = (208 + 59, 452 + 17)
# The last boards' table (records/plots.cpp, DrawLastBoards): from (10, 92), 722 wide,
# rows of 24 pixels under a header row, every other row shaded.
TABLE_X, TABLE_Y, TABLE_W, ROW_H = 10, 92, 722, 24
WHITE, SHADE = (255, 255, 255), (238, 238, 238)


def games_record(build):
    """Whether the games tell their boards: their executables name the variable."""
    with open(os.path.join(build, GAMES[0]), "rb") as f:
        return b"GAMES_RECORD_FD" in f.read()


def play_board(ctx, chooser, run, game):
    """The game started from its tile, its Setup choices clicked, its board played by
    mouse to the Finished screen, RETURN TO CHOOSER; the Chooser back."""
    sub = e2e.Context(ctx.build, game, os.path.join(ctx.work, game), ctx.quick, e2e.PROFILES[game], ctx.tool,
                      ctx.processes, ctx.server, ctx.slow)
    checks = e2e.Checks(sub)
    chooser.click_tile(run, game)
    window = chooser.wait_game(run, game)
    played = GameRun(ctx.server, window, game, chooser.games[-1], sub.work, ctx.slow)
    played.expect_picture(f"{game}'s Setup screen", checks.setup, timeout_s=10.0)
    p = sub.profile
    board, model = checks.start_board(played, p.options, checks.mouse.picture("chosen"), f"clicking {p.options}")
    if p.kind == "bonds":
        play_bonds_by_mouse(played, model, checks.finished_check(played, perfect=True), [])
    else:
        play_matching_by_mouse(played, board, model, checks.finished_check(played, perfect=False), [])
    time.sleep(e2e.SETTLE_S)
    played.click_control(checks.mouse.control("finished", p.finish))
    chooser.game_window_gone(game)
    chooser.wait_shown(run, f"after {game}'s RETURN TO CHOOSER")


def row_pixels(image, row):
    """The pixels of table row `row` (0: the first board) as a set."""
    top = TABLE_Y + ROW_H * (row + 1)
    return {image.pixel(x, y) for x in range(TABLE_X + 2, TABLE_X + TABLE_W - 2, 3)
            for y in range(top + 2, top + ROW_H - 2)}


def check_progress(ctx, chooser, run, database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        boards = db.execute("SELECT game, ending, (SELECT count(*) FROM events e WHERE e.board_id = b.id) "
                            "FROM boards b ORDER BY id").fetchall()
    if [game for game, _ending, _events in boards] != list(GAMES):
        raise Failure(f"the records hold the boards {boards}, expected one of each of {GAMES}")
    for game, ending, events in boards:
        if ending not in ("finished", "left") or events == 0:
            raise Failure(f"{game}'s board is recorded as {ending!r} with {events} events; expected it finished "
                          f"(or left by RETURN TO CHOOSER) with its picks")
    for point in (SETTINGS, PUPILS, PROGRESS, LAST_BOARDS):
        run.click(*chooser.window_point(run, *point))
        time.sleep(0.3 * ctx.slow)

    def two_rows(image):
        first, second, third = row_pixels(image, 0), row_pixels(image, 1), row_pixels(image, 2)
        return (WHITE in first and len(first) > 1 and SHADE in second and len(second) > 1 and third == {WHITE})

    width, height = CLIENT_SIZE
    try:
        run.wait_for("the last boards' table to show two boards, and no third", two_rows, timeout_s=5.0,
                     rect=(0, 0, width, height))
    except Failure as why:
        path = run.save(run.capture(), "progress")
        raise Failure(f"{why} (the screen: {path})") from None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--slow", type=float, default=1.0)
    args = parser.parse_args()
    build, work = os.path.abspath(args.build), os.path.abspath(args.work)
    if not games_record(build):
        print(f"{NAME}: SKIP the games of {build} do not tell their boards yet (no GAMES_RECORD_FD in them)")
        return 0
    os.makedirs(work, exist_ok=True)
    ctx = e2e.Context(build, "classroom-games", work, False, e2e.PROFILES["classroom-games"], Tool(build),
                      Processes(os.path.join(os.path.dirname(work), "pids")), slow=args.slow)
    what = "a pupil's two boards (Twinplus, Sumtales) found on the progress screen"
    chooser = ChooserChecks(ctx)
    status = 0
    try:
        ctx.server = XServer(ctx.processes, os.path.join(work, "xvfb.log"))
        run = chooser.start("records", "[window]\ndisplay = window\n")
        chooser.wait_shown(run, "at start")
        for game in GAMES:
            play_board(ctx, chooser, run, game)
        check_progress(ctx, chooser, run, os.path.join(work, "records", "data", "classroom-games", "records.sqlite"))
        run.request_close()
        run.wait_exit("a close request on the Chooser")
        print(f"{NAME}: PASS {what}", flush=True)
    except Failure as why:
        status = 1
        print(f"{NAME}: FAIL {what}: {why}", flush=True)
    except Exception:  # a fault of the test itself: say where
        status = 1
        print(f"{NAME}: FAIL {what}: the test broke:\n{traceback.format_exc()}", flush=True)
    finally:
        chooser.stop_games()
        for run in ctx.runs:
            run.stop()
        if ctx.server is not None:
            ctx.server.stop()
    return status


if __name__ == "__main__":
    sys.exit(main())
