"""What the Python module's tests share: the batch program they hold the module to, a run of it
in a folder of its own, and the generated network of 73,000 cells.

The module is found on the path (PYTHONPATH=build/package/python, as make python-test sets it);
the batch program is ZELLNETZ_BATCH, else the one built beside the module.
"""
import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def batch():
    program = os.environ.get("ZELLNETZ_BATCH", str(ROOT / "build/package/bin/zellnetz-batch"))
    if not os.access(program, os.X_OK):
        pytest.fail(f"no zellnetz-batch at {program} (make python builds it)")
    return program


@pytest.fixture
def run_batch(batch, tmp_path):
    """Runs zellnetz-batch --no-pacing in the test's folder; returns the folder."""

    def run(*arguments):
        subprocess.run([batch, "--no-pacing", "--quiet", *map(str, arguments)], cwd=tmp_path,
                       check=True)
        return tmp_path

    return run


@pytest.fixture(scope="session")
def generated(batch, tmp_path_factory):
    """The built-in network 1,000 times (73,000 cells) and its schedule, as files."""
    folder = tmp_path_factory.mktemp("generated")
    subprocess.run([batch, "--make-network", "net.txt", "--make-schedule", "schedule.txt",
                    "--copies", "1000"], cwd=folder, check=True)
    return folder / "net.txt", folder / "schedule.txt"


@pytest.fixture(autouse=True)
def in_tmp_path(tmp_path, monkeypatch):
    """Every test runs in a folder of its own: a load that writes protokoll.txt writes it there."""
    monkeypatch.chdir(tmp_path)
