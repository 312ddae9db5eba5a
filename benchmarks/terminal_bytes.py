#!/usr/bin/env python3
"""Bytes the full-screen face sends to the terminal per turn.

Plays the cycle workload of make_ring.sh (a ring of 20 places with 20
objects; look, take, inventory, move, drop, move, move, take, move, drop) in an
interactive 80x25 pseudo-terminal, typing each key separately as a player
does, and counts what the program writes after the first prompt.

Usage: benchmarks/terminal_bytes.py [--build DIR] [--player PROGRAM]
           [--cycles N] [--rows R] [--columns C] [--term TERM] [--no-colour]
"""
import argparse
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import time
import fcntl
import termios

def read_until_quiet(fd, quiet_seconds, limit_seconds=5.0):
    data = b""
    end = time.monotonic() + limit_seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet_seconds)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--player", help="the player program (default: BUILD/fablemoor)")
    parser.add_argument("--cycles", type=int, default=3)
    parser.add_argument("--rows", type=int, default=25)
    parser.add_argument("--columns", type=int, default=80)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--no-colour", action="store_true", help="play with NO_COLOR=1")
    args = parser.parse_args()
    player = args.player or os.path.join(args.build, "fablemoor")
    with tempfile.TemporaryDirectory() as work:
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run([os.path.join(here, "make_ring.sh"), work, str(args.cycles)], check=True)
        subprocess.run([os.path.join(args.build, "fablemoor-db"), "pack",
                        os.path.join(work, "RING.fab"), "-o", os.path.join(work, "RING.ADV")],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, f"cycle-{args.cycles}.walkthrough")) as walkthrough:
            commands = [line.strip().lower() for line in walkthrough if line.strip()]
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", args.rows, args.columns, 0, 0))
            env = dict(os.environ, TERM=args.term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            env.pop("NO_COLOR", None)
            if args.no_colour:
                env["NO_COLOR"] = "1"
            os.execve(player, [player, "--seed", "1", os.path.join(work, "RING")], env)
        start = read_until_quiet(fd, 1.5, limit_seconds=10)
        total = 0
        for command in commands:
            for key in command:
                os.write(fd, key.encode())
                total += len(read_until_quiet(fd, 0.03))
            os.write(fd, b"\r")
            total += len(read_until_quiet(fd, 0.1))
        os.write(fd, b"quit\r")
        read_until_quiet(fd, 0.3)
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    print(f"start-up: {len(start)} bytes")
    print(f"{len(commands)} turns: {total} bytes, {total / len(commands):.1f} bytes per turn")


if __name__ == "__main__":
    sys.exit(main())
