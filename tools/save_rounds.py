#!/usr/bin/env python3
"""Starts copies of the game together on one data folder, each claiming the calendar's sticker, and checks that
nothing is lost: afterwards the save opens with the stored key and holds the last claim, and nothing was set aside.
Where the folder's lock file cannot be opened, a second copy started while the first waits in the menu must refuse.

    tools/save_rounds.py build/hollowpine-pilot [--rounds 20]

Exits 1 when a round lost something."""

import argparse
import datetime
import json
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading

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


def start_copy(pilot, script, folder, before_exec=None, runner=(), services=None):
    # What a cross-promotion server that stops answering makes the game log.
    extra = ["--services", str(services), "--expect-error", "CampaignService", "--expect-error", "PlayerAuthService"]
    return subprocess.Popen(
        [*runner, pilot, "--data-dir", str(folder), *(extra if services else []), "run", str(script)],
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        preexec_fn=before_exec,
    )


def outcome(runs):
    """How many played to the end and how many refused."""
    played = refused = 0
    for run in runs:
        output = run.communicate()[0].decode(errors="replace")
        played += run.returncode == 0
        refused += run.returncode != 0 and "already running" in output
    return played, refused


def start_copies(pilot, script, folder, copies, before_exec=None):
    """For copies started together."""
    return outcome([start_copy(pilot, script, folder, before_exec) for _ in range(copies)])


class Stall:
    """A cross-promotion server on the loopback that answers nothing until it is let go, and so holds a copy of the
    game in the menu: once a copy has come to it, that copy is surely running."""

    def __init__(self, scratch):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.services = scratch / "stall.yaml"
        port = self.listener.getsockname()[1]
        self.services.write_text(f'crossPromotion:\n  config: {{serverUrl: "http://127.0.0.1:{port}"}}\n')
        self.services.chmod(0o644)
        self.reached = threading.Event()
        self.held = []
        threading.Thread(target=self.hold, daemon=True).start()

    def hold(self):
        try:
            while True:
                self.held.append(self.listener.accept()[0])
                self.reached.set()
        except OSError:
            pass  # let go

    def let_go(self):
        # Refused from now on, so that the copy's tries end at once.
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()
        for connection in self.held:
            connection.close()


def one_beside_another(pilot, script, folder, scratch, runner):
    """Starts a copy, and a second one once the first waits in the menu: how many played and how many refused."""
    stall = Stall(scratch)
    first = start_copy(pilot, script, folder, runner=runner, services=stall.services)
    if not stall.reached.wait(timeout=120):
        stall.let_go()
        return outcome([first])
    second = outcome([start_copy(pilot, script, folder, runner=runner)])
    stall.let_go()
    first_played, _ = outcome([first])
    return first_played + second[0], second[1]


def lock_file_forms(pilot, scratch):
    """Data folders whose lock file the game cannot open, each with what runs the game there."""
    folder = scratch / "lock file a folder"
    (folder / "hollowpine.lock").mkdir(parents=True)
    yield "a folder", folder, []

    # As one start with sudo leaves it: only its owner, another user, may open it.
    if os.geteuid() != 0:
        print("the lock file another user's: not run, as only root can leave one that the user cannot open")
        return
    scratch.chmod(0o755)
    folder = scratch / "lock file another user's"
    folder.mkdir()
    lock_file = folder / "hollowpine.lock"
    lock_file.touch(mode=0o600)
    # That user may not reach the build where it lies. Root without the powers to override permissions opens only
    # what they let its owner open, as any other user.
    as_nobody = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    if subprocess.run([*as_nobody, pilot, "check"], capture_output=True).returncode == 0:
        shutil.chown(folder, "nobody", "nogroup")
        yield "another user's, run as nobody", folder, as_nobody
    else:
        shutil.chown(lock_file, "nobody", "nogroup")
        as_owner_only = ["setpriv", "--bounding-set=-dac_override,-dac_read_search"]
        yield "another user's, run as root without overriding permissions", folder, as_owner_only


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

        tallies = [empty, used, blocked]
        script.chmod(0o644)
        for lock_file_is, folder, runner in lock_file_forms(options.pilot, scratch):
            tally = Tally(f"a second copy beside the first, the lock file {lock_file_is}")
            played, refused = one_beside_another(options.pilot, script, folder, scratch, runner)
            tally.round(folder, (1, STICKERS[0]), refused)
            if (played, refused) != (1, 1):
                tally.lost += 1
                tally.notes.append(f"{played} copies played and {refused} refused, where one should do each")
            tallies.append(tally)

        kept = [tally.report() for tally in tallies]
    return 0 if all(kept) else 1


if __name__ == "__main__":
    sys.exit(main())
