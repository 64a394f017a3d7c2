#!/usr/bin/env python3
"""Save files written independently of the game, from the file format alone, load in the binary
(read back through --dump), and files the binary writes decode here."""
import json
import os
import subprocess
import sys
import tempfile
from harness import check

MAIN = "mwovjtpamcjaytifnhyqlbprths"
BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"


def scramble(data: bytes, device: str) -> bytes:
    key = device.encode("utf-8")
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def write_set(folder, name, records, device):
    plain = json.dumps({"_keys": list(records), "_values": [json.dumps(v, ensure_ascii=False) for v in records.values()]},
                       ensure_ascii=False).encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(scramble(plain, device))


def run(folder, device, *extra):
    dump = os.path.join(folder, "dump.json")
    cmd = [BINARY, "--headless", "--max-seconds", "0.2", "--data-dir", folder, "--device-id", device, "--dump", dump,
           "--log-level", "error", *extra]
    subprocess.run(cmd, check=True, timeout=60)
    with open(dump, encoding="utf-8") as f:
        return json.load(f)


def main():
    device = "another-device-Ω-42"
    with tempfile.TemporaryDirectory() as d:
        # An older record (no newer keys) with whitespace-free layout and an unknown key.
        write_set(d, MAIN, {"GameDataSave": {"Coin": 321, "Diamond": 7, "PlayerName": "老玩家", "Legacy": 1}}, device)
        p = run(d, device)["progress"]
        check(p["Coin"] == 321 and p["Diamond"] == 7 and p["PlayerName"] == "老玩家", "older record loads")
        check(p["StartAngleSpin"] == 22.5 and p["listSkinUnlocked"] == [0], "missing keys keep defaults")
        check("Legacy" not in p, "unknown keys are ignored")

    with tempfile.TemporaryDirectory() as d:
        # A damaged main file with a good backup.
        write_set(d, "_" + MAIN, {"GameDataSave": {"Coin": 55}}, device)
        with open(os.path.join(d, MAIN), "wb") as f:
            f.write(b"\x00garbage\xff")
        check(run(d, device)["progress"]["Coin"] == 55, "damaged main falls back to the backup")

    with tempfile.TemporaryDirectory() as d:
        # A main file cut short, good backup.
        write_set(d, MAIN, {"GameDataSave": {"Coin": 99}}, device)
        with open(os.path.join(d, MAIN), "rb") as f:
            whole = f.read()
        write_set(d, "_" + MAIN, {"GameDataSave": {"Coin": 44}}, device)
        with open(os.path.join(d, MAIN), "wb") as f:
            f.write(whole[: len(whole) // 2])
        check(run(d, device)["progress"]["Coin"] == 44, "main cut short falls back to the backup")

    with tempfile.TemporaryDirectory() as d:
        # What the binary writes decodes here: start a match directly, which stores the night.
        run(d, device, "--scene", "GamePlayMenu", "--night", "2")
        with open(os.path.join(d, MAIN), "rb") as f:
            plain = json.loads(scramble(f.read(), device).decode("utf-8"))
        check(plain["_keys"] == ["GameDataSave"], "file holds the record name")
        record = json.loads(plain["_values"][0])
        check(record["CurrentNight"] == 1 and list(record)[0] == "FirstOpen", "record decodes with its keys in order")
        # A file from another device does not decode as ours: the record starts fresh.
        p = run(d, "yet-another-device")["progress"]
        check(p["CurrentNight"] == 0, "another device id reads a fresh record")


if __name__ == "__main__":
    main()
