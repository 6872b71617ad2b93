#!/usr/bin/env python3
"""Runs the generators that have changed, each of which writes content sources into one shared folder."""

import argparse
import hashlib
import importlib
import json
import multiprocessing
import os
import sys
import traceback
from pathlib import Path

sys.dont_write_bytecode = True
SAMPLE = Path(__file__).resolve().parent


class Output:
    """What a generator's `generate(out)` is given. Paths are content paths, or relative to Assets/ResourcesAssets."""

    def __init__(self):
        self.files = {}
        self.inputs = set()

    def write(self, path, data):
        """Adds a file from bytes or text, or as JSON from a dict or list. Returns its content path."""
        if isinstance(data, (dict, list)):
            data = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        path = path if path.startswith("Assets/") else "Assets/ResourcesAssets/" + path
        self.files[path] = data.encode() if isinstance(data, str) else bytes(data)
        return path

    def read(self, path):
        """The bytes of a file under sample/. The generator runs again when that file changes."""
        self.inputs.add(path)
        return (SAMPLE / path).read_bytes()


def digest(path):
    file = SAMPLE / path
    return hashlib.sha256(file.read_bytes()).hexdigest() if file.is_file() else None


def run(name):
    """Runs one generator in a process of its own, so that the modules loaded are the ones it depends on."""
    out = Output()
    try:
        importlib.import_module("generators." + name).generate(out)
    except Exception:
        return name, None, traceback.format_exc()
    modules = (Path(module.__file__).resolve() for module in sys.modules.values() if getattr(module, "__file__", None))
    inputs = out.inputs | {str(path.relative_to(SAMPLE)) for path in modules if path.is_relative_to(SAMPLE)}
    return name, out.files, {path: digest(path) for path in sorted(inputs)}


def replace(path, data):
    if path.is_file() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    draft = path.with_name("." + path.name + ".new")
    draft.write_bytes(data)
    draft.replace(path)


def is_current(record, folder):
    unchanged = all(digest(path) == known for path, known in record["inputs"].items())
    return unchanged and all((folder / path).is_file() for path in record["outputs"])


def update(folder):
    """Brings the folder up to date and returns what went wrong."""
    ledger = folder / ".generated.json"
    before = json.loads(ledger.read_text()) if ledger.is_file() else {}
    names = sorted(path.stem for path in (SAMPLE / "generators").glob("[!_]*.py"))
    records = {name: before[name] for name in names if name in before and is_current(before[name], folder)}
    stale = [name for name in names if name not in records]
    writers = {path: name for name, record in records.items() for path in record["outputs"]}
    errors = []
    with multiprocessing.Pool(max(1, min(len(stale), os.cpu_count() // 2)), maxtasksperchild=1) as pool:
        for name, files, inputs in pool.imap(run, stale):
            if files is None:
                errors.append(f"generators/{name}.py failed:\n{inputs}")
            elif clash := next((path for path in files if path in writers), None):
                errors.append(f"generators/{name}.py and generators/{writers[clash]}.py both write {clash}")
            else:
                for path, data in files.items():
                    replace(folder / path, data)
                    writers[path] = name
                records[name] = {"inputs": inputs, "outputs": sorted(files)}
    for path in {path for record in before.values() for path in record["outputs"]} - writers.keys():
        (folder / path).unlink(missing_ok=True)
    replace(ledger, json.dumps(records, indent=1, sort_keys=True).encode())
    return errors


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path, help="where the generated sources go")
    sys.exit("\n".join(update(parser.parse_args().folder)) or 0)
