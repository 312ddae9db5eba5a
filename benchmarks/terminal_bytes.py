#!/usr/bin/env python3
"""Bytes the full-screen face sends to the terminal per turn, beside plain mode's.

Plays the cycle workload of make_ring.sh (a ring of 20 places with 20
objects; look, take, inventory, move, drop, move, move, take, move, drop),
100 cycles by default, the long steady state of a game whose screen scrolls
every turn, in an interactive 80x25 pseudo-terminal, and counts what the
program writes after the first prompt. Each TERM value is played twice:
typed key by key as a player does (each key waits for the program's answer
before the next goes) and a whole line at once, with colours and with
NO_COLOR. Plain mode is played the same way (its bytes include the
terminal's own echo of the typed keys); it is the figure the face is
compared with. The screen TERM values are played a second time as inside
tmux (TMUX set), where the face erases in colour as tmux does (as it does for
TERM=tmux-256color anywhere, a description meant for tmux alone).

Usage: benchmarks/terminal_bytes.py [--build DIR] [--player PROGRAM]
           [--cycles N] [--rows R] [--columns C] [--term TERM ...] [--jobs J]
"""
import argparse
import concurrent.futures
import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

TERMS = ["xterm", "xterm-256color", "screen", "screen-256color", "tmux-256color"]


def read_answer(fd, quiet_seconds, first_seconds=3.0):
    """What the program writes in answer: waits for a first byte, then reads until quiet."""
    data = b""
    wait = first_seconds
    while True:
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk
        wait = quiet_seconds


def play(player, adventure, commands, term, rows, columns, plain, no_colour, by_key,
         in_tmux=False):
    """Bytes written after the first prompt, over all the commands."""
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        env = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "TMUX", "STY")}
        env.update(TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if no_colour:
            env["NO_COLOR"] = "1"
        if in_tmux:
            env["TMUX"] = "/tmp/tmux-benchmark/default,1,0"
        arguments = [player, "--seed", "1"] + (["--plain"] if plain else []) + [adventure]
        os.execve(player, arguments, env)
    try:
        # The title screen stays a second; the first prompt follows.
        read_answer(fd, 1.5, first_seconds=10)
        total = 0
        for command in commands:
            if by_key:
                for key in command:
                    os.write(fd, key.encode())
                    total += len(read_answer(fd, 0.015))
                os.write(fd, b"\r")
            else:
                os.write(fd, command.encode() + b"\r")
            total += len(read_answer(fd, 0.05))
        return total
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--player", help="the player program (default: BUILD/fablemoor)")
    parser.add_argument("--cycles", type=int, default=100)
    parser.add_argument("--rows", type=int, default=25)
    parser.add_argument("--columns", type=int, default=80)
    parser.add_argument("--term", action="append", help="a TERM value (default: " +
                        ", ".join(TERMS) + ")")
    parser.add_argument("--jobs", type=int, default=5, help="plays at once")
    args = parser.parse_args()
    player = os.path.abspath(args.player or os.path.join(args.build, "fablemoor"))
    terms = args.term or TERMS
    with tempfile.TemporaryDirectory() as work:
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run([os.path.join(here, "make_ring.sh"), work, str(args.cycles)], check=True)
        subprocess.run([os.path.join(args.build, "fablemoor-db"), "pack",
                        os.path.join(work, "RING.fab"), "-o", os.path.join(work, "RING.ADV")],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, f"cycle-{args.cycles}.walkthrough")) as walkthrough:
            commands = [line.strip().lower() for line in walkthrough if line.strip()]
        adventure = os.path.join(work, "RING")
        runs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for by_key in (True, False):
                runs[("plain", False, by_key)] = pool.submit(
                    play, player, adventure, commands, "xterm", args.rows, args.columns, True,
                    False, by_key)
                for term in terms:
                    for no_colour in (False, True):
                        runs[(term, no_colour, by_key)] = pool.submit(
                            play, player, adventure, commands, term, args.rows, args.columns,
                            False, no_colour, by_key)
                    if term.startswith("screen"):
                        runs[(term + " in tmux", False, by_key)] = pool.submit(
                            play, player, adventure, commands, term, args.rows, args.columns,
                            False, False, by_key, True)
        turns = len(commands)
        per_turn = {key: run.result() / turns for key, run in runs.items()}
    print(f"{turns} turns, {args.columns}x{args.rows}; bytes per turn "
          "(key by key / a line at once), and the ratio to plain mode's")
    plain_keys, plain_lines = per_turn[("plain", False, True)], per_turn[("plain", False, False)]
    print(f"{'plain mode':<28} {plain_keys:7.1f} {plain_lines:7.1f}")
    for term in terms:
        variants = [(term, False), (term, True)]
        if (term + " in tmux", False, True) in per_turn:
            variants.append((term + " in tmux", False))
        for name, no_colour in variants:
            keys, lines = per_turn[(name, no_colour, True)], per_turn[(name, no_colour, False)]
            name += " NO_COLOR" if no_colour else ""
            print(f"{name:<28} {keys:7.1f} {lines:7.1f}   "
                  f"{keys / plain_keys:4.2f}x {lines / plain_lines:4.2f}x")


if __name__ == "__main__":
    sys.exit(main())
