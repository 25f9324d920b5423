#!/usr/bin/env python3
"""Writes the designer texts of the scenes and templates as a gettext template (.pot) to standard output.

Every Text's "text" that holds a letter and no digit is an entry (a digit marks a placeholder that code
overwrites, as "0m"); each is referenced by its file and object path. Usage: scene-texts.py ASSETS_DIR
"""
import glob
import json
import os
import sys


def texts(node, path, found):
    if isinstance(node, dict):
        here = path + "/" + node["name"] if "name" in node else path
        for component in node.get("components", []):
            if component.get("type") == "Text":
                text = component.get("text", "")
                if any(c.isalpha() for c in text) and not any(c.isdigit() for c in text):
                    found.append((text, here.lstrip("/")))
        for key, value in node.items():
            if key != "components":
                texts(value, here, found)
    elif isinstance(node, list):
        for item in node:
            texts(item, path, found)


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def main():
    assets = sys.argv[1]
    entries = {}
    for folder in ("scenes", "prefabs"):
        for file in sorted(glob.glob(os.path.join(assets, folder, "*.json"))):
            # The sample scene is a test fixture, not shipped.
            if os.path.basename(file).startswith("Sample"):
                continue
            found = []
            with open(file, encoding="utf-8") as data:
                texts(json.load(data), "", found)
            for text, where in found:
                entries.setdefault(text, []).append(f"assets/{folder}/{os.path.basename(file)}:{where}")
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for text, places in entries.items():
        for place in places:
            print("#: " + place.replace(" ", "_"))
        print(f"msgid {quoted(text)}\nmsgstr \"\"\n")


main()
