#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The game read aloud by a real screen reader: Orca, speaking through
speech-dispatcher into ALSA's null device, on a desktop of the test's own
(Xvfb, openbox, a private session bus with its accessibility bus). What
Orca says is read back from its debug output, where every sentence it
hands to speech-dispatcher is written with the time.

Usage: orca_e2e.py PATH_TO_ORVO SCENARIO

play:  a game played with the keyboard alone until the board is full:
       every outcome (picking up, putting down, no way there, the move, the
       balls that vanish and the score, the balls that fall, an arrow at the
       edge, F4 both ways, the window hidden and brought back, F2, the end)
       must be spoken, and the focus cells are; then the name dialog's
       prompt, the top ten's entries and the game-over box.
late:  the game starts while the desktop's accessibility is off, Orca after
       it; the next arrow is spoken, and again after Orca is restarted.

The delay from each key to the speech of its outcome is printed (median
and worst); it is a measurement, not a condition. Orca or speech that
cannot start fails the scenario: nothing here is skipped once Orca is
installed.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from game_window import cell_centre, farthest_reachable  # noqa: E402
from orvo_e2e import Game, LinuxDesktop  # noqa: E402
from xsession import (X_TOOLS, Failure, Scenario, TimedOut, check, require,  # noqa: E402
                      run_script, wait_for, wait_for_window_manager)

AT_SPI_BUS = "/usr/libexec/at-spi-bus-launcher"
# Seconds to wait for a sentence: generous, since CI machines are shared;
# the delays printed tell how fast it really was.
SPEECH_TIMEOUT = 15
SPEECH_LINE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?:\s*\{.*\})?$")
SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
"""


def clock():
    """Seconds since midnight, as Orca stamps its lines."""
    now = time.time()
    t = time.localtime(now)
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + (now % 1)


class Orca:
    """Orca on the desktop, with speech-dispatcher spawned for it."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.log = os.path.join(desktop.work, "orca-%d.log" % time.monotonic_ns())
        prefs = os.path.join(desktop.work, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        # Orca runs once per user: another one (a test beside this one) is
        # waited out, never replaced.
        wait_for(lambda: subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                        stdout=subprocess.DEVNULL).returncode != 0,
                 60, "another Orca of this user to end")
        # Orca writes its debug output through a buffer, a few kilobytes at
        # a time, unless the file is a terminal: it gets one, and what comes
        # out is copied to the log as it comes.
        master, slave = os.openpty()
        tty.setraw(slave)
        self.process = desktop.start(["orca", "-u", prefs, "--debug-file=" + os.ttyname(slave)])
        self.slave = slave
        threading.Thread(target=self.copy, args=(master,), daemon=True).start()
        try:
            self.wait_said(re.compile(r"Screen reader on|屏幕阅读器"), 0, 60)
        except TimedOut:
            check(self.process.poll() is None, "Orca ended with %s" % self.process.returncode)
            raise Failure("Orca started but never spoke: speech-dispatcher did not come up")

    def copy(self, master):
        with open(self.log, "wb") as log:
            while True:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    data = b""
                if not data:
                    break
                log.write(data)
                log.flush()
        os.close(master)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            # Reaped, or the next Orca would wait for it.
            self.process.wait()
        # With the terminal's last end closed, the copy ends.
        os.close(self.slave)

    def spoken(self):
        """Everything said so far, as (seconds since midnight, text)."""
        said = []
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = SPEECH_LINE.match(line)
                    if m:
                        h, mi, s, text = m.groups()
                        said.append((int(h) * 3600 + int(mi) * 60 + float(s), text))
        except FileNotFoundError:
            pass
        return said

    def wait_said(self, pattern, since, timeout=SPEECH_TIMEOUT):
        """The first sentence said at or after since that matches pattern;
        returns (delay from since, text)."""
        def find():
            check(self.process.poll() is None, "Orca ended with %s" % self.process.returncode)
            for when, text in self.spoken():
                if when >= since - 0.01 and pattern.search(text):
                    return when - since, text
            return None
        try:
            return wait_for(find, timeout, "Orca to say %s" % pattern.pattern)
        except TimedOut as timeout:
            last = [text for when, text in self.spoken() if when >= since - 0.01][-8:]
            with open(self.log, encoding="utf-8", errors="replace") as f:
                tail = [line.rstrip()[:160] for line in f.readlines()[-12:]]
            raise TimedOut("%s; it said since: %s; its log ends:\n%s"
                           % (timeout, last, "\n".join(tail)))


class ReaderDesktop(LinuxDesktop):
    """An X desktop with a window manager, a session bus, an accessibility
    bus and speech-dispatcher's settings for a machine without sound."""

    def __init__(self, orvo, work):
        super().__init__(orvo, work)
        # orvo-trace, built beside the game.
        self.coder = os.path.join(os.path.dirname(os.path.abspath(orvo)), "orvo-trace")
        require("dbus-daemon", "openbox", "xprop")
        # Not a skip: a screen reader that cannot be tried fails the test.
        check(shutil.which("orca") and shutil.which("speech-dispatcher"),
              "Orca or speech-dispatcher is not installed (packages orca, speech-dispatcher)")
        check(os.path.exists(AT_SPI_BUS), "at-spi2-core is not installed")
        config = os.path.join(work, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"))
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        self.env.update({"XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(work, ".local"),
                         "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        wait_for_window_manager(self.env, self.start(["openbox", "--sm-disable"]))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_session_bus()
        self.start([AT_SPI_BUS, "--launch-immediately"])
        wait_for(lambda: self.status("IsEnabled") is not None, 20, "the accessibility bus")

    def status(self, name):
        """org.a11y.Status's property name: True, False or None (no answer)."""
        out = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
                        "string:org.a11y.Status", "string:" + name]).stdout.decode()
        return True if "true" in out else False if "false" in out else None

    def set_accessibility(self, on):
        self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                  "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                  "string:IsEnabled", "variant:boolean:%s" % ("true" if on else "false")])
        check(self.status("IsEnabled") == on, "accessibility is not %s" % ("on" if on else "off"))


CELL = "第%d行第%d列"
CELL_PATTERN = r"第\d行第\d列"


class Player:
    """Plays by keys and checks that each outcome is spoken."""

    def __init__(self, desktop, game, orca):
        self.desktop, self.game, self.orca = desktop, game, orca
        self.focus = None
        # (kind, seconds from the key to the speech), one per outcome;
        # the focus moves are spoken too but are not outcomes.
        self.said = []
        self.kinds = set()

    def press(self, key):
        self.game.key(key)

    def expect(self, key, kind, pattern):
        """Presses key and waits for Orca to say pattern; notes the delay."""
        since = clock()
        self.press(key)
        delay, text = self.orca.wait_said(re.compile(pattern), since)
        self.note(kind, delay)
        return text

    def close_box(self):
        """Esc closes the dialog in front, and the focused cell is spoken
        again. On a loaded machine an Esc sent while the window manager is
        still handing the dialog the focus may go nowhere: the player would
        press it again, and so does this, once. Had the first Esc closed the
        dialog without the cell being spoken, the second would hide the game
        and the cell would still not be heard."""
        since = clock()
        self.press("Escape")
        try:
            delay, _ = self.orca.wait_said(re.compile(CELL_PATTERN), since, 5)
        except TimedOut:
            print("Esc did not close the box in 5 s; once more")
            self.press("Escape")
            delay, _ = self.orca.wait_said(re.compile(CELL_PATTERN), since)
        self.note("focus", delay)

    def note(self, kind, delay):
        self.kinds.add(kind)
        if kind != "focus":
            self.said.append((kind, delay))

    def go(self, to):
        """Moves the focus cell to (r, c) by arrows, each one spoken."""
        if self.focus is None:
            # Where the focus stood there already, the game says so.
            self.expect("ctrl+Home", "focus", "%s|已到棋盘边缘" % (CELL % (1, 1)))
            self.focus = (1, 1)
        while self.focus != to:
            r, c = self.focus
            if r != to[0]:
                key, step = ("Down", (r + 1, c)) if to[0] > r else ("Up", (r - 1, c))
            else:
                key, step = ("Right", (r, c + 1)) if to[1] > c else ("Left", (r, c - 1))
            self.press(key)
            self.focus = step
        # The last arrow's cell is read (Up and Down read its row).
        self.orca.wait_said(re.compile(CELL % to), clock() - 2)

    def board(self):
        return self.game.board()


def run_length(balls, cell, colour):
    """The longest line of colour through cell, were a ball of it there."""
    best = 1
    for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
        n = 1
        for sign in (1, -1):
            r, c = cell[0] + sign * dr, cell[1] + sign * dc
            while balls.get((r, c)) == colour:
                n += 1
                r, c = r + sign * dr, c + sign * dc
        best = max(best, n)
    return best


def walk_length(balls, start, target):
    """The steps of the shortest walk from start to target."""
    steps, seen, todo = 0, {start}, [start]
    while todo:
        if target in todo:
            return steps
        steps += 1
        ahead = []
        for r, c in todo:
            for n in ((r, c + 1), (r - 1, c), (r, c - 1), (r + 1, c)):
                if 1 <= n[0] <= 9 and 1 <= n[1] <= 9 and n not in seen and n not in balls:
                    seen.add(n)
                    ahead.append(n)
        todo = ahead
    return None


def reachable(balls, start):
    seen, todo = {start}, [start]
    while todo:
        r, c = todo.pop()
        for n in ((r, c + 1), (r - 1, c), (r, c - 1), (r + 1, c)):
            if 1 <= n[0] <= 9 and 1 <= n[1] <= 9 and n not in seen and n not in balls:
                seen.add(n)
                todo.append(n)
    seen.discard(start)
    return seen


def best_move(balls):
    """The move that makes the longest line of its colour, nearest first."""
    best = None
    for cell, colour in balls.items():
        rest = dict(balls)
        del rest[cell]
        for target in reachable(balls, cell):
            score = (run_length(rest, target, colour),
                     -abs(target[0] - cell[0]) - abs(target[1] - cell[1]))
            if best is None or score > best[0]:
                best = (score, cell, target)
    return best and (best[1], best[2])


def unreachable_empty(balls, cell):
    """An empty cell no walk from cell reaches, or None."""
    free = reachable(balls, cell)
    for r in range(1, 10):
        for c in range(1, 10):
            if (r, c) not in balls and (r, c) not in free and (r, c) != cell:
                return (r, c)
    return None


def report(player):
    """The delays, by kind of outcome; a move's is counted from the end of
    the walk and the fall, which the game paces as on the screen."""
    def line(name, delays):
        delays = sorted(delays)
        return ("%-14s %3d  median %.3f s  worst %.3f s"
                % (name, len(delays), statistics.median(delays), delays[-1]))
    print("outcomes spoken: %d, every one made (one unspoken fails the test)" % len(player.said))
    print(line("all", [d for _, d in player.said]))
    for kind in sorted({k for k, _ in player.said}):
        print(line(kind, [d for k, d in player.said if k == kind]))


def scenario_play(desktop):
    # One entry in the top ten, made by the game's own coder.
    check(os.access(desktop.coder, os.X_OK), "orvo-trace is not beside the game")
    code = subprocess.run([desktop.coder], input=b"encode 4F726361 20 40\n", stdout=subprocess.PIPE,
                          check=True).stdout.decode().split()[1]
    os.makedirs(os.path.dirname(desktop.ini), exist_ok=True)
    with open(desktop.ini, "w") as f:
        f.write("[TOPTEN]\nHero0=%s\n" % code)
    orca = Orca(desktop)
    game = Game(desktop)
    game.focus()
    orca.wait_said(re.compile("Orvo"), 0)
    p = Player(desktop, game, orca)

    p.go((1, 1))
    p.expect("Up", "edge", "已到棋盘边缘")
    p.expect("F2", "new game", "新游戏。落下：(第[^、]*球、){2}第[^、]*球")
    p.expect("F4", "sound", "声音开")
    p.expect("F4", "sound", "声音关")
    p.focus = None
    # Esc where there is no notification area minimises; a second start
    # brings the game back.
    p.expect("Escape", "hidden", "游戏已隐藏")
    since = clock()
    desktop.run([desktop.orvo])
    p.note("back", orca.wait_said(re.compile("游戏回来了"), since)[0])
    game.find_window()
    wait_for(lambda: len(game.board()) == 3, 10, "the board back on the screen")

    moves = 0
    while True:
        balls = p.board()
        move = best_move(balls)
        if move is None:
            break
        cell, target = move
        p.go(cell)
        p.expect("space", "pick up", "选中%s" % (CELL % cell))
        if moves == 0:
            p.expect("Delete", "put down", "放下%s" % (CELL % cell))
            p.expect("space", "pick up", "选中%s" % (CELL % cell))
        walled = unreachable_empty(balls, cell)
        if walled and "no path" not in p.kinds:
            p.go(walled)
            p.expect("space", "no path", "无法到达%s" % (CELL % walled))
        p.go(target)
        # The ball walks a step and each new ball falls 50 ms apart, as a
        # sighted player sees them; the outcome is told when they are done.
        text = p.expect("space", "move", "从%s移到%s" % (CELL % cell, CELL % target))
        fallen = text.split("落下")[1].count("第") if "落下" in text else 0
        kind, delay = p.said.pop()
        p.said.append((kind, delay - 0.05 * (walk_length(balls, cell, target) + fallen)))
        if "消去" in text:
            p.kinds.add("score")
        if "落下" in text:
            p.kinds.add("fell")
        moves += 1
        if "游戏结束" in text:
            p.kinds.add("game over")
            break
        # The ball has walked and new ones fallen before the next look.
        time.sleep(0.3)
    check("game over" in p.kinds, "the game did not end after %d moves" % moves)

    # The result ranks: the name dialog's prompt is read, then, the name
    # refused, the game-over box; once it is closed, the focus cell again.
    since = clock() - 2
    orca.wait_said(re.compile("你已经取得了游戏前十名的好成绩"), since)
    orca.wait_said(re.compile("赶快输入你的大名吧"), since)
    p.expect("Escape", "game-over box", "游戏结束，请重新开始")
    p.expect("Return", "focus", r"第\d行第\d列")
    # The top ten opens on its first entry, the one in the file; Tab goes
    # on to an empty rank.
    since = clock()
    p.expect("F3", "top ten", "英雄板")
    orca.wait_said(re.compile("第1名，Orca，40分，20个球"), since)
    p.expect("Tab", "focus", "第2名，空")
    p.close_box()
    # The rules take the focus and are read line by line, from the title
    # line.
    since = clock()
    p.expect("F1", "rules", "游戏说明")
    orca.wait_said(re.compile(r"Orvo \d+\.\d+"), since)
    p.press("Down")
    p.expect("Down", "rules", "玩法")
    p.close_box()
    # The About box, from the Help menu, reads its name, version and
    # copyright as it opens. Alt and H one after the other: with Orca
    # listening to the keys, the menu that Alt+H opens closes again.
    p.expect("alt", "focus", r"游戏\(G\)")
    p.expect("h", "focus", r"游戏说明\(G\)")
    p.expect("Up", "focus", r"关于Orvo\(A\)")
    text = p.expect("Return", "about", r"关于Orvo dialog")
    for part in (r"Orvo \d+\.\d+ 版", r"版本号 \d+\.\d+", "版权所有"):
        check(re.search(part, text), "the About box was read without %s: %r" % (part, text))
    p.close_box()
    report(p)
    # A game without a cell walled in never had a chance of "no path".
    missing = {"edge", "new game", "sound", "hidden", "back", "pick up", "put down", "move",
               "score", "fell", "game over", "game-over box", "top ten",
               "rules", "about"} - p.kinds
    check(not missing, "never heard: %s" % ", ".join(sorted(missing)))
    check(len(p.said) >= 30, "only %d outcomes spoken" % len(p.said))


def scenario_late(desktop):
    # As on a desktop that turns its accessibility on only for a reader.
    desktop.set_accessibility(False)
    game = Game(desktop)
    game.focus()
    for attempt in (1, 2):
        orca = Orca(desktop)
        check(desktop.status("IsEnabled"), "Orca did not turn the desktop's accessibility on")
        game.focus()
        since = clock()
        game.key("Right" if attempt == 1 else "Left")
        delay, text = orca.wait_said(re.compile(r"第\d行第\d列"), since)
        print("Orca %d: %r spoken %.3f s after the arrow" % (attempt, text, delay))
        orca.stop()


SCENARIOS = {"play": scenario_play, "late": scenario_late}


def choose(args):
    if len(args) != 2 or args[1] not in SCENARIOS:
        return None
    orvo, name = args
    return Scenario(X_TOOLS, "orvo-orca-", lambda work: ReaderDesktop(orvo, work), SCENARIOS[name])


if __name__ == "__main__":
    sys.exit(run_script(__doc__, choose))
