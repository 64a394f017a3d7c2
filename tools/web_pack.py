#!/usr/bin/env python3
"""Packs the game's content for the browser page.

Stages content/ plus the fonts the game looks up (the CJK face cut down to the characters the game
can show: every character of the content and of the game's own strings), then packs the stage into
nightgrab.data with its loader nightgrab.data.js. Packing is skipped when the stage is unchanged.
"""
import argparse
import filecmp
import hashlib
import os
import shutil
import subprocess
import sys

FONT_DIRS = ["/usr/share/fonts/truetype", "/usr/share/fonts"]
LATIN_FONTS = ["quicksand/Quicksand-Medium.ttf", "quicksand/Quicksand-Bold.ttf"]
CJK_FONT = "wqy/wqy-microhei.ttc"
TEXT_SUFFIXES = (".json", ".txt", ".cpp", ".h")


def find_font(content, rel):
    for d in [os.path.join(content, "fonts")] + FONT_DIRS:
        for cand in (os.path.join(d, rel), os.path.join(d, os.path.basename(rel))):
            if os.path.isfile(cand):
                return cand
    return None


def copy_tree(src, dst):
    """Mirrors src into dst, copying only changed files and dropping files src no longer has."""
    seen = set()
    for root, _, files in os.walk(src):
        rel = os.path.relpath(root, src)
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for f in files:
            s = os.path.join(root, f)
            d = os.path.normpath(os.path.join(dst, rel, f))
            seen.add(d)
            if not os.path.exists(d) or not filecmp.cmp(s, d, shallow=False):
                shutil.copy2(s, d)
    for root, _, files in os.walk(dst):
        for f in files:
            p = os.path.normpath(os.path.join(root, f))
            if p not in seen and not p.startswith(os.path.normpath(os.path.join(dst, "fonts"))):
                os.remove(p)


def shown_characters(dirs):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for d in dirs:
        for root, _, files in os.walk(d):
            for f in files:
                if f.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(root, f), encoding="utf-8", errors="ignore") as fh:
                        chars.update(c for c in fh.read() if ord(c) >= 0x80)
    return "".join(sorted(chars))


def subset_cjk(src, dst, text):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    font = TTFont(src, fontNumber=0, lazy=False)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    font.save(dst)


def stage_fonts(args, fonts_dst):
    os.makedirs(fonts_dst, exist_ok=True)
    for rel in LATIN_FONTS:
        src = find_font(args.content, rel)
        if not src:
            sys.exit(f"web_pack: font {rel} not found (fonts-quicksand)")
        dst = os.path.join(fonts_dst, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if not os.path.exists(dst) or not filecmp.cmp(src, dst, shallow=False):
            shutil.copy2(src, dst)
    src = find_font(args.content, CJK_FONT)
    if not src:
        sys.exit(f"web_pack: font {CJK_FONT} not found (fonts-wqy-microhei)")
    root = os.path.dirname(os.path.abspath(__file__)) + "/.."
    text = shown_characters([args.content, os.path.join(root, "game"), os.path.join(root, "engine")])
    key = hashlib.sha256((src + text).encode()).hexdigest()
    dst = os.path.join(fonts_dst, CJK_FONT)
    stamp = os.path.join(args.stage, "cjk.key")  # beside the stage, not packed
    if not os.path.exists(dst) or not os.path.exists(stamp) or open(stamp).read() != key:
        subset_cjk(src, dst, text)
        with open(stamp, "w") as fh:
            fh.write(key)
        print(f"web_pack: CJK face cut to {len(text)} characters, {os.path.getsize(dst)} bytes")


def tree_digest(d):
    h = hashlib.sha256()
    for root, dirs, files in os.walk(d):
        dirs.sort()
        for f in sorted(files):
            p = os.path.join(root, f)
            st = os.stat(p)
            h.update(f"{os.path.relpath(p, d)} {st.st_size} {st.st_mtime_ns}\n".encode())
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", required=True)
    ap.add_argument("--stage", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--packager", required=True)
    args = ap.parse_args()

    stage = os.path.join(args.stage, "content")
    copy_tree(args.content, stage)
    stage_fonts(args, os.path.join(stage, "fonts"))
    os.makedirs(args.out, exist_ok=True)
    data = os.path.join(args.out, "nightgrab.data")
    loader = os.path.join(args.out, "nightgrab.data.js")
    digest = tree_digest(stage)
    stamp = os.path.join(args.stage, "packed.key")
    if os.path.exists(data) and os.path.exists(loader) and os.path.exists(stamp) and open(stamp).read() == digest:
        return
    subprocess.run([sys.executable, args.packager, data, "--preload", f"{stage}@/content",
                    f"--js-output={loader}", "--no-node"], check=True, stdout=subprocess.DEVNULL)
    with open(stamp, "w") as fh:
        fh.write(digest)
    print(f"web_pack: {data} {os.path.getsize(data)} bytes")


if __name__ == "__main__":
    main()
