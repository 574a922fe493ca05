#!/usr/bin/env python3
"""Starts copies of the game together on one data folder, each claiming the calendar's sticker, and checks that
nothing is lost: afterwards the save opens with the stored key and holds the last claim, and nothing was set aside.

    tools/save_rounds.py build/hollowpine-pilot [--rounds 20]

Exits 1 when a round lost something."""

import argparse
import datetime
import json
import os
import pathlib
import subprocess
import sys
import tempfile

KEY_ENTRY = "Hx3Ne7Ub1Ko9Wt5Ys2Mv8Gc4Jq6Lf0Pd"
STICKERS = ["bone", "scarf", "ball", "nightcap", "leaf", "party", "crown"]
CLAIM = """menu
tap CalendarButton
wait 0.5
tap CalendarWindow/Claim
wait 1
expect active CalendarWindow/TimeLeft
"""
DAY = "DailyRewards_currentDay"
CLAIMED = "DailyRewards_claimed"
CLAIMED_AT = "DailyRewards_claimedDate"
STICKER = "DailyRewardsrewards__reward_{}"


def openssl(key, direction, data):
    hex_key = key.encode().hex()
    command = ["openssl", "enc", direction, "-aes-256-ecb", "-a", "-A", "-K", hex_key]
    return subprocess.run(command, input=data, capture_output=True, check=True).stdout


def stored_key(folder):
    return json.loads((folder / "protected.json").read_text())[KEY_ENTRY]


def read_save(folder):
    """The save as the stored key opens it; raises when it cannot."""
    plain = openssl(stored_key(folder), "-d", (folder / "Data.json").read_bytes()).decode()
    return json.loads(plain[: plain.rindex("}") + 1])


def write_save(folder, save):
    text = json.dumps(save, indent=4).encode()
    (folder / "Data.json").write_bytes(openssl(stored_key(folder), "-e", text))


def values(save):
    return {item["m_fullLabel"]: item for items in save["serializedData"].values() for item in items}


def calendar(folder):
    """The day and the sticker claimed on it, or None when that day is not claimed."""
    held = values(read_save(folder))
    day = held[DAY]["m_storedValue"]
    if not held[CLAIMED]["m_storedValue"]:
        return day, None
    return day, held.get(STICKER.format(day - 1), {}).get("m_storedValue")


def rewind_a_day(folder):
    """As if the last claim had been made yesterday, starting the calendar over before its last day."""
    save = read_save(folder)
    held = values(save)
    yesterday = datetime.datetime.now().astimezone() - datetime.timedelta(days=1)
    written = yesterday.isoformat(timespec="microseconds")
    # The save's form has seven digits of the second.
    held[CLAIMED_AT]["m_storedValue"] = written[:-6] + "0" + written[-6:]
    if held[DAY]["m_storedValue"] >= len(STICKERS):
        held[DAY]["m_storedValue"] = 1
    write_save(folder, save)
    return held[DAY]["m_storedValue"] + 1


def start_copies(pilot, script, folder, copies, before_exec=None):
    """How many played to the end and how many refused, for copies started together."""
    runs = [
        subprocess.Popen(
            [pilot, "--data-dir", str(folder), "run", str(script)],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            preexec_fn=before_exec,
        )
        for _ in range(copies)
    ]
    played = refused = 0
    for run in runs:
        output = run.communicate()[0].decode(errors="replace")
        played += run.returncode == 0
        refused += run.returncode != 0 and "already running" in output
    return played, refused


def left_behind(folder):
    return sorted(p.name for p in folder.iterdir() if ".damaged" in p.name or p.name.endswith(".tmp"))


class Tally:
    def __init__(self, title):
        self.title, self.rounds, self.lost, self.refused, self.notes = title, 0, 0, 0, []

    def round(self, folder, expected, refused):
        self.rounds += 1
        self.refused += refused
        try:
            found = calendar(folder)
        except Exception as error:
            found = f"unreadable ({type(error).__name__})"
        kept = found == expected and not left_behind(folder)
        if not kept:
            self.lost += 1
            self.notes.append(f"round {self.rounds}: expected {expected}, found {found}, left {left_behind(folder)}")

    def report(self):
        print(f"{self.title}: {self.rounds} rounds, {self.lost} lost something, {self.refused} copies refused")
        for note in self.notes:
            print("  " + note)
        return self.lost == 0


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("pilot")
    arguments.add_argument("--rounds", type=int, default=20)
    options = arguments.parse_args()

    with tempfile.TemporaryDirectory(prefix="save-rounds-") as scratch:
        scratch = pathlib.Path(scratch)
        script = scratch / "claim.txt"
        script.write_text(CLAIM)

        empty = Tally("two copies on an empty folder")
        for number in range(options.rounds):
            folder = scratch / f"empty{number}"
            played, refused = start_copies(options.pilot, script, folder, 2)
            empty.round(folder, (1, STICKERS[0]), refused)

        used = Tally("three copies on a used folder")
        folder = scratch / "used"
        start_copies(options.pilot, script, folder, 1)
        for _ in range(options.rounds):
            day = rewind_a_day(folder)
            played, refused = start_copies(options.pilot, script, folder, 3)
            used.round(folder, (day, STICKERS[day - 1]), refused)

        blocked = Tally("the key's temporary name blocked, then unblocked")
        folder = scratch / "blocked"
        folder.mkdir()

        def block():
            # Both this process's own name and a shared one.
            for name in (f"protected.json.{os.getpid()}.tmp", "protected.json.tmp"):
                (folder / name / "in the way").mkdir(parents=True, exist_ok=True)

        start_copies(options.pilot, script, folder, 1, before_exec=block)
        blockers = [p for p in folder.iterdir() if p.is_dir()]
        for blocker in blockers:
            (blocker / "in the way").rmdir()
            blocker.rmdir()
        start_copies(options.pilot, script, folder, 1)
        blocked.round(folder, (1, STICKERS[0]), 0)

        kept = [tally.report() for tally in (empty, used, blocked)]
    return 0 if all(kept) else 1


if __name__ == "__main__":
    sys.exit(main())
