#!/usr/bin/env python3
# The worked example of docs/model.md, run through zellnetz-batch: its trace must be the table
# the page gives, and the page's firings its spike record.
import pathlib
import subprocess
import sys
import tempfile


def block_after(text, marker):
    start = text.index(marker)
    opening = text.index("```\n", start) + 4
    return text[opening:text.index("```\n", opening)]


def main(batch, page):
    text = pathlib.Path(page).read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory() as folder:
        network = pathlib.Path(folder, "net.txt")
        schedule = pathlib.Path(folder, "schedule.txt")
        network.write_text(block_after(text, "<!-- example network -->"))
        schedule.write_text(block_after(text, "<!-- example schedule -->"))
        run = [batch, "--no-pacing", "--network", str(network), "--schedule", str(schedule),
               "--cycles", "5"]
        trace = subprocess.run(run + ["--trace", "-"], check=True, capture_output=True,
                               text=True).stdout
        spikes = subprocess.run(run + ["--spikes", "-"], check=True, capture_output=True,
                                text=True).stdout
    expected = block_after(text, "<!-- example trace -->")
    failures = []
    if trace != expected:
        failures.append(f"trace differs from the page:\n{trace}")
    if spikes != "cycle,id,cell\n1,2,A\n3,1,B\n":
        failures.append(f"firings differ from the page:\n{spikes}")
    for failure in failures:
        print(failure)
    print(f"{2 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
